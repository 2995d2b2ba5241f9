/*
 * Starts the USB bus program under the umockdev preload and waits up to 20 s for its ready file.
 * The text of that file is the bus folder that other programs need in UMOCKDEV_DIR to see the
 * device. writeMemory asks the server with SIGUSR1 to write its state and status files, then waits
 * for the status file. The two status queries read that file as it was last written. stop ends the
 * server with SIGTERM and counts only exit code 0 as success.
 */
#include "SimulatedUsbDevice.h"

#include "Waiting.h"

#include <csignal>

namespace
{
const juce::String preload { "libumockdev-preload.so.0" };

juce::StringPairArray preloaded()
{
    juce::StringPairArray variables (false);
    variables.set ("LD_PRELOAD", preload);
    return variables;
}
}

SimulatedUsbDevice::SimulatedUsbDevice (const juce::File& busProgram, const juce::File& folder, const juce::String& name,
                                        const juce::StringArray& options)
    : readyFile (folder.getChildFile (name + ".ready")),
      stateFile (folder.getChildFile (name + ".plvr_all")),
      statusFile (folder.getChildFile (name + ".status")),
      program ([&] {
                   juce::StringArray arguments { busProgram.getFullPathName(), "--ready", readyFile.getFullPathName(),
                                                 "--state", stateFile.getFullPathName(),
                                                 "--status", statusFile.getFullPathName() };
                   arguments.addArray (options);
                   return arguments;
               }(),
               folder, folder.getChildFile (name + ".log"), preloaded())
{
    serving = program.isStarted() && waitUntil ([this] { return readyFile.existsAsFile(); }, 20000);
    // Read even when the device is not serving.
    busFolder = readyFile.loadFileAsString().trim();
}

juce::StringPairArray SimulatedUsbDevice::getProgramVariables() const
{
    auto variables = preloaded();
    // Same preload as the bus program, plus the folder it reported.
    variables.set ("UMOCKDEV_DIR", busFolder);
    return variables;
}

// The status file is written after the state file, so both are whole once
// it is there again.
bool SimulatedUsbDevice::writeMemory (int timeoutMs)
{
    statusFile.deleteFile();
    program.sendSignal (SIGUSR1);
    // A status file that exists but is still empty does not count.
    return waitUntil ([this] { return statusFile.existsAsFile() && statusFile.getSize() > 0; }, timeoutMs);
}

bool SimulatedUsbDevice::isInterfaceClaimed() const
{
    // Looks for the text "claimed 1" anywhere in the status file.
    return statusFile.loadFileAsString().contains ("claimed 1");
}

bool SimulatedUsbDevice::haveAllInterfacesTheirDrivers() const
{
    return statusFile.loadFileAsString().contains ("drivers snd-usb-audio,snd-usb-audio");
}

bool SimulatedUsbDevice::stop()
{
    program.sendSignal (SIGTERM);
    // A timeout (no value) or an end by a signal (a negative code) both give false.
    return program.waitForExit (20000) == 0;
}
