#pragma once

#include "ChildProgram.h"

// An emulated Plovara on a simulated USB bus, served by plovara_usb_bus
// (tests/device/usb) under the umockdev preload; a program started with
// getProgramVariables() sees it as a real device on its USB bus. Its memory
// is kept in a state file, the state of its interfaces in a status file.
class SimulatedUsbDevice
{
public:
    SimulatedUsbDevice (const juce::File& busProgram, const juce::File& folder, const juce::String& name,
                        const juce::StringArray& options = {});

    bool isServing() const { return serving; }

    // LD_PRELOAD and UMOCKDEV_DIR for a program that is to see the bus.
    juce::StringPairArray getProgramVariables() const;

    const juce::File& getStateFile() const { return stateFile; }

    // The device's memory in its state file, and its status file written
    // anew; false when they were not written within the time.
    bool writeMemory (int timeoutMs = 20000);

    // Whether a program holds the stream interface, and whether every
    // interface has its kernel driver, as of the last writeMemory.
    bool isInterfaceClaimed() const;
    bool haveAllInterfacesTheirDrivers() const;

    bool stop();

private:
    const juce::File readyFile, stateFile, statusFile;
    ChildProgram program;
    bool serving = false;
    juce::String busFolder;
};
