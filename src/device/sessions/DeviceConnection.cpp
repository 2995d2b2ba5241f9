/*
 * Turns a device name from the command line or the environment into a port choice. For the
 * emulated device, it also owns the device object, plugs it into the virtual USB bus and keeps its
 * memory in a state file. The constructor loads the state, starts a StateWriter that saves after
 * writes, and plugs the device in; the destructor stops the writer, unplugs the device and saves
 * one last time. stateFile stays empty when no file was given or the given one could not be read,
 * and then nothing is saved.
 */
#include "device/sessions/DeviceConnection.h"

#include "app/Exception.h"
#include "app/UserFolders.h"
#include "device/virtual/DemoBanks.h"
#include "device/virtual/VirtualPlovaraState.h"
#include "device/virtual/VirtualUsbBus.h"

#include <juce_events/juce_events.h>

// Writes the device's memory to the state file on the message thread soon
// after the device took a write, so that a run that is killed keeps what
// reached the device. Writes that come while one is pending are written
// together.
class DeviceConnection::StateWriter : private juce::AsyncUpdater
{
public:
    // The listener only triggers an async update, so a burst of writes collapses into one save on
    // the message thread.
    StateWriter (VirtualPlovara& emulated, std::function<void()> writeState)
        : device (emulated), write (std::move (writeState))
    {
        device.setWriteListener ([this] { triggerAsyncUpdate(); });
    }

    ~StateWriter() override
    {
        device.setWriteListener (nullptr);
        cancelPendingUpdate();
    }

private:
    void handleAsyncUpdate() override { write(); }

    VirtualPlovara& device;
    std::function<void()> write;
};

bool DeviceConnection::parse (const juce::String& text, Choice& choice)
{
    // "socket:" needs at least one character after its prefix: "socket:" alone has length 7 and is
    // rejected. The path is resolved against the current working directory.
    if (text == "usb")
        choice = { UsbSessionManager::usbPort, {}, {}, {} };
    else if (text == "virtual")
        choice = { UsbSessionManager::virtualPort, {}, {}, {} };
    else if (text.startsWith ("socket:") && text.length() > 7)
        choice = { UsbSessionManager::socketPort,
                   juce::File::getCurrentWorkingDirectory().getChildFile (text.substring (7)).getFullPathName(), {}, {} };
    else
        return false;

    return true;
}

DeviceConnection::Choice DeviceConnection::fromCommandLine (const juce::StringArray& tokens)
{
    Choice choice;
    // The environment variable is only the default; any --device token overrides it, and the last
    // one found wins.
    juce::String named = juce::SystemStats::getEnvironmentVariable ("PLOVARA_DEVICE", {});

    juce::String statePath;
    bool demo = false;

    for (int i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i] == "--device" && i + 1 < tokens.size())
            named = tokens[i + 1];
        else if (tokens[i].startsWith ("--device="))
            named = tokens[i].fromFirstOccurrenceOf ("=", false, false);
        else if (tokens[i] == "--virtual-state" && i + 1 < tokens.size())
            statePath = tokens[i + 1];
        else if (tokens[i].startsWith ("--virtual-state="))
            statePath = tokens[i].fromFirstOccurrenceOf ("=", false, false);
        else if (tokens[i] == "--demo")
            demo = true;
    }

    // --demo wins over --device and --virtual-state, whatever their order.
    if (demo)
    {
        choice.portKind = UsbSessionManager::virtualPort;
        choice.stateFile = demoStateFile();
        choice.demoWhenNew = true;
        return choice;
    }

    // An unknown name resets the choice to its defaults, which is the USB port, instead of
    // failing.
    if (named.isNotEmpty() && ! parse (named, choice))
        choice = {};

    // --virtual-state counts only for the virtual port; a relative path is taken from the current
    // working directory.
    if (choice.portKind == UsbSessionManager::virtualPort && statePath.isNotEmpty())
        choice.stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (statePath);

    return choice;
}

juce::File DeviceConnection::demoStateFile()
{
    return UserFolders::getSettingsFolder().getChildFile ("DemoDevice.plvr_all");
}

DeviceConnection::DeviceConnection (const Choice& choice)
{
    if (choice.portKind == UsbSessionManager::virtualPort)
    {
        ownDevice = choice.virtualDevice != nullptr ? choice.virtualDevice : std::make_shared<VirtualPlovara>();
        loadState (choice);

        if (stateFile != juce::File())
            stateWriter = std::make_unique<StateWriter> (*ownDevice, [this] { saveState(); });

        VirtualUsbBus::getInstance().plug (ownDevice);
    }

    manager.setPortKind (choice.portKind, choice.socketPath);
}

DeviceConnection::~DeviceConnection()
{
    if (ownDevice == nullptr)
        return;

    // The writer goes first, which cancels any pending async save before the device is unplugged
    // and saved a final time.
    stateWriter.reset();
    VirtualUsbBus::getInstance().unplug (*ownDevice);

    if (stateFile != juce::File())
        saveState();
}

void DeviceConnection::saveState()
{
    juce::String failure;

    try
    {
        // A false result and an Exception are both only logged; nothing is thrown, so a failed
        // save never stops the caller.
        if (! VirtualPlovaraState::saveToFile (*ownDevice, stateFile))
            failure = "Error_FileFailedToWrite";
    }
    catch (const Exception& e)
    {
        failure = e.getMessageKey();
    }

    // The old file stays; the next write tries again.
    if (failure.isNotEmpty())
        juce::Logger::writeToLog ("The emulated device's memory could not be written to " + stateFile.getFullPathName()
                                  + ": " + failure);
}

// A state file that cannot be read is left alone, and the device starts
// from its initial memory without writing over the file at the end.
void DeviceConnection::loadState (const Choice& choice)
{
    if (choice.stateFile == juce::File())
        return;

    // An existing file that fails to load leaves stateFile empty. That keeps the file from being
    // written over.
    if (choice.stateFile.existsAsFile())
    {
        try
        {
            VirtualPlovaraState::loadFromFile (*ownDevice, choice.stateFile);
            stateFile = choice.stateFile;
        }
        catch (const Exception& e)
        {
            juce::Logger::writeToLog ("The emulated device's memory was not read from " + choice.stateFile.getFullPathName()
                 + ": " + e.getMessageKey());
        }
        return;
    }

    // A file that does not exist yet becomes the state file, so the first save creates it.
    stateFile = choice.stateFile;

    if (choice.demoWhenNew)
    {
        DemoBanks::fill (*ownDevice);
        VirtualPlovaraState::saveToFile (*ownDevice, stateFile);
    }
}

juce::String DeviceConnection::open()
{
    try
    {
        return manager.openPort() ? juce::String() : juce::String ("Error_UsbFailedToOpenUsbPort");
    }
    catch (const Exception& e)
    {
        return e.getMessageKey();
    }
}
