#include "EmulatedDevice.h"

#include "Waiting.h"

#include <csignal>

namespace
{
juce::StringArray serverArguments (const juce::File& cliProgram, const juce::File& socket, const juce::File& stateFile,
                                   const juce::StringArray& options)
{
    juce::StringArray arguments { cliProgram.getFullPathName(), "virtual-device", "--socket", socket.getFullPathName(),
                                  "--state", stateFile.getFullPathName() };
    arguments.addArray (options);
    return arguments;
}
}

EmulatedDevice::EmulatedDevice (const juce::File& cliProgram, const juce::File& folder, const juce::String& name,
                                const juce::StringArray& options)
    : socket (folder.getChildFile (name + ".sock")),
      stateFile (folder.getChildFile (name + ".plvr_all")),
      program (serverArguments (cliProgram, socket, stateFile, options), folder, folder.getChildFile (name + ".log"))
{
    serving = program.isStarted() && waitUntil ([this] { return socket.exists(); }, 20000);
}

// The file is replaced by a rename, so it is whole once it is there again.
bool EmulatedDevice::writeMemory (int timeoutMs)
{
    stateFile.deleteFile();
    program.sendSignal (SIGUSR1);
    return waitUntil ([this] { return stateFile.existsAsFile(); }, timeoutMs);
}

bool EmulatedDevice::stop()
{
    program.sendSignal (SIGTERM);
    return program.waitForExit (20000) == 0;
}
