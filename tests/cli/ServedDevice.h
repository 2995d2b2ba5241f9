#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// plovara-cli virtual-device serving on a socket in a folder, for one test;
// the options are those of virtual-device after its socket.
struct ServedDevice
{
    ServedDevice (const juce::File& folder, const juce::StringArray& options = {});
    ~ServedDevice();

    // Ends the server, which writes the device's memory to its state file
    // when it has one.
    void stop();

   #ifndef _WIN32
    // SIGUSR1: the server writes the device's memory and serves on.
    void askToSaveState();
   #endif

    juce::String deviceOption() const { return "socket:" + socket.getFullPathName(); }

    const juce::File socket;

private:
    // The running server.
    struct Process;
    std::unique_ptr<Process> process;
};
