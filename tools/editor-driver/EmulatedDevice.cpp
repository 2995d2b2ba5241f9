#include "EmulatedDevice.h"

#include <csignal>

namespace
{
bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (10);
    }

    return true;
}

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
    serving = program.isStarted() && waitFor ([this] { return socket.exists(); }, 20000);
}

// The file is replaced by a rename, so it is whole once it is there again.
bool EmulatedDevice::writeMemory (int timeoutMs)
{
    stateFile.deleteFile();
    program.sendSignal (SIGUSR1);
    return waitFor ([this] { return stateFile.existsAsFile(); }, timeoutMs);
}

bool EmulatedDevice::stop()
{
    program.sendSignal (SIGTERM);
    return program.waitForExit (20000) == 0;
}
