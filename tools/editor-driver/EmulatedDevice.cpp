#include "EmulatedDevice.h"

#include "Waiting.h"

#include <csignal>

#include <unistd.h>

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

// A socket left behind by an earlier run would be taken for this server's
// before the server is up. It is unlinked directly: the framework takes a
// socket for a folder (its mode holds the folder bit) and neither deletes it
// as a file nor with the folder around it.
juce::File freshSocket (const juce::File& folder, const juce::String& name)
{
    auto socket = folder.getChildFile (name + ".sock");
    unlink (socket.getFullPathName().toRawUTF8());
    return socket;
}
}

EmulatedDevice::EmulatedDevice (const juce::File& cliProgram, const juce::File& folder, const juce::String& name,
                                const juce::StringArray& options)
    : socket (freshSocket (folder, name)),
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
