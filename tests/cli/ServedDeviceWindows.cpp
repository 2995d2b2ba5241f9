#include "cli/ServedDevice.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

// The server runs in a process group of its own, so that Ctrl+Break can be
// sent to it alone; it is the tool's request to stop on Windows.
struct ServedDevice::Process
{
    PROCESS_INFORMATION info {};
};

ServedDevice::ServedDevice (const juce::File& folder, const juce::StringArray& options)
    : socket (folder.getChildFile ("device.sock")), process (std::make_unique<Process>())
{
    juce::StringArray arguments { PLOVARA_CLI_PATH, "virtual-device", "--socket", socket.getFullPathName() };
    arguments.addArray (options);

    juce::String commandLine;
    for (const auto& argument : arguments)
        commandLine << argument.quoted() << " ";

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    std::wstring line (commandLine.trimEnd().toWideCharPointer());

    EXPECT_TRUE (CreateProcessW (nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                                 nullptr, &startup, &process->info));
    EXPECT_TRUE (TestSupport::dispatchUntil ([&] { return socket.exists(); }, 10000));
}

ServedDevice::~ServedDevice()
{
    stop();
}

void ServedDevice::stop()
{
    if (process->info.hProcess == nullptr)
        return;

    // A server that cannot be asked is ended.
    if (! GenerateConsoleCtrlEvent (CTRL_BREAK_EVENT, process->info.dwProcessId)
        || WaitForSingleObject (process->info.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess (process->info.hProcess, 1);

    WaitForSingleObject (process->info.hProcess, INFINITE);
    CloseHandle (process->info.hThread);
    CloseHandle (process->info.hProcess);
    process->info = {};
}
