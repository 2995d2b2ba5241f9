/*
 * Starts the tool's virtual-device command on a socket in the given folder with CreateProcessW and
 * waits up to 10 seconds for the socket file. Stopping signals the named event ServingSignals
 * gives for the child's process id. The child is terminated if the event is missing, cannot be set
 * or the server does not end within 10 seconds. Handles are closed only after the process has
 * ended.
 */
#include "cli/ServedDevice.h"

#include "TestSupport.h"
#include "cli/ServingSignals.h"

#include <gtest/gtest.h>

#include <windows.h>

// The server is stopped through its named stop event, as a script would.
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

    // No handles are inherited; the child runs in the test's current folder, since none is given.
    EXPECT_TRUE (CreateProcessW (nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process->info));
    EXPECT_TRUE (TestSupport::dispatchUntil ([&] { return socket.exists(); }, 10000));
}

ServedDevice::~ServedDevice()
{
    stop();
}

void ServedDevice::stop()
{
    // A null process handle means the start failed or stop already ran.
    if (process->info.hProcess == nullptr)
        return;

    // The event name is derived from the child's process id, so the test and the server find the
    // same event.
    const auto name = ServingSignals::stopEventName (process->info.dwProcessId);
    const auto stopEvent = OpenEventW (EVENT_MODIFY_STATE, FALSE, name.toWideCharPointer());
    EXPECT_NE (stopEvent, nullptr) << "the server has no stop event";

    // A server that cannot be asked is ended.
    if (stopEvent == nullptr || ! SetEvent (stopEvent)
        || WaitForSingleObject (process->info.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess (process->info.hProcess, 1);

    if (stopEvent != nullptr)
        CloseHandle (stopEvent);

    // Waits again so the handles are closed only after the process has surely ended.
    WaitForSingleObject (process->info.hProcess, INFINITE);
    CloseHandle (process->info.hThread);
    CloseHandle (process->info.hProcess);
    // Clearing the process information makes a later stop return at once.
    process->info = {};
}
