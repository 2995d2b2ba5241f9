#pragma once

#include "ChildProgram.h"

// An emulated Plovara served by the tool ("virtual-device") on a socket in
// a folder, its memory kept in a state file beside it.
class EmulatedDevice
{
public:
    // name: the socket is name + ".sock", the state file name + ".plvr_all".
    EmulatedDevice (const juce::File& cliProgram, const juce::File& folder, const juce::String& name,
                    const juce::StringArray& options = {});

    bool isServing() const { return serving; }
    juce::String deviceOption() const { return "socket:" + socket.getFullPathName(); }
    const juce::File& getStateFile() const { return stateFile; }

    // The device's memory now, in its state file; false when it was not
    // written within the time.
    bool writeMemory (int timeoutMs = 20000);

    // Ends the server, which writes the memory to the state file.
    bool stop();

private:
    const juce::File socket, stateFile;
    ChildProgram program;
    bool serving = false;
};
