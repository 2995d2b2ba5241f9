/*
 * Starts the tool's virtual-device command on a socket in the given folder with posix_spawn and
 * waits up to 10 seconds for the socket file to appear. SIGTERM stops it and the child is reaped;
 * SIGUSR1 asks it to save its state. A pid of zero marks a server already stopped.
 */
#include "cli/ServedDevice.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// Needed to pass the test's environment to posix_spawn.
extern char** environ;

struct ServedDevice::Process
{
    pid_t pid = 0;
};

ServedDevice::ServedDevice (const juce::File& folder, const juce::StringArray& options)
    : socket (folder.getChildFile ("device.sock")), process (std::make_unique<Process>())
{
    juce::StringArray arguments { PLOVARA_CLI_PATH, "virtual-device", "--socket", socket.getFullPathName() };
    arguments.addArray (options);

    // The pointers point into the strings of arguments, which must outlive the posix_spawn call.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.toRawUTF8()));
    argv.push_back (nullptr);

    EXPECT_EQ (posix_spawn (&process->pid, PLOVARA_CLI_PATH, nullptr, nullptr, argv.data(), environ), 0);
    // The socket file appears once the server is ready to serve.
    EXPECT_TRUE (TestSupport::dispatchUntil ([&] { return socket.exists(); }, 10000));
}

ServedDevice::~ServedDevice()
{
    stop();
}

void ServedDevice::stop()
{
    // A stopped server has pid 0, so calling stop again, or the destructor after stop, does
    // nothing.
    if (process->pid == 0)
        return;

    kill (process->pid, SIGTERM);
    int status = 0;
    // Waiting reaps the child and makes sure it has finished writing its state file before stop
    // returns.
    waitpid (process->pid, &status, 0);
    process->pid = 0;
}

void ServedDevice::askToSaveState()
{
    kill (process->pid, SIGUSR1);
}
