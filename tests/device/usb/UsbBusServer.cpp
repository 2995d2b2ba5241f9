// plovara_usb_bus: a simulated USB bus with one emulated Plovara, served
// for other processes (the editor of the end-to-end tests, the tool in the
// soak) until SIGINT or SIGTERM. Run it under
// LD_PRELOAD=libumockdev-preload.so.0; the programs that are to see the
// device run with the same preload and UMOCKDEV_DIR set to the folder that
// it writes into the ready file.
//
//   plovara_usb_bus --ready FILE [--state FILE.plvr_all] [--demo] [--status FILE]
//                   [--pull-after-bytes N]
//
// SIGUSR1 writes the device's memory to the state file, then the state of
// its stream interface to the status file: "claimed 0|1", "claims N" and
// "drivers X,Y" (the kernel driver of each interface, "-" for none).
// --pull-after-bytes pulls the cable once the device has sent N bytes; a
// moment after it left, the device is plugged in again at a new address.
#include "SimulatedUsbBus.h"

#include "app/Exception.h"
#include "data/AudioBuffer.h"
#include "device/virtual/DemoBanks.h"
#include "device/virtual/VirtualPlovaraState.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

namespace
{
constexpr int replugDelayMs = 200;

struct Options
{
    juce::File ready, state, status;
    bool demo = false;
    juce::int64 pullAfterBytes = -1;
};

bool parse (int argc, char** argv, Options& options)
{
    const auto here = juce::File::getCurrentWorkingDirectory();

    for (int i = 1; i < argc; ++i)
    {
        const juce::String option (argv[i]);

        if (option == "--demo")
            options.demo = true;
        else if (i + 1 >= argc)
            return false;
        else if (option == "--ready")
            options.ready = here.getChildFile (argv[++i]);
        else if (option == "--state")
            options.state = here.getChildFile (argv[++i]);
        else if (option == "--status")
            options.status = here.getChildFile (argv[++i]);
        else if (option == "--pull-after-bytes")
            options.pullAfterBytes = juce::String (argv[++i]).getLargeIntValue();
        else
            return false;
    }

    return options.ready != juce::File();
}

void writeStatus (const juce::File& file, const UsbPlovaraEmulation& emulation)
{
    const auto driverOf = [&] (int i) { const auto d = emulation.getKernelDriver (i); return d.isEmpty() ? juce::String ("-") : d; };
    file.replaceWithText ("claimed " + juce::String (emulation.isClaimed (UsbPlovaraEmulation::streamInterface) ? 1 : 0) + "\n"
                          + "claims " + juce::String (emulation.getClaimCount()) + "\n"
                          + "drivers " + driverOf (0) + "," + driverOf (1) + "\n");
}
}

int main (int argc, char** argv)
{
    Options options;

    if (! parse (argc, argv, options))
    {
        std::cerr << "usage: plovara_usb_bus --ready FILE [--state FILE.plvr_all] [--demo] [--status FILE]"
                     " [--pull-after-bytes N]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    AudioBufferIdManager::getInstance();
    auto device = std::make_shared<VirtualPlovara>();

    try
    {
        if (options.state.existsAsFile())
            VirtualPlovaraState::loadFromFile (*device, options.state);
        else if (options.demo)
            DemoBanks::fill (*device);
    }
    catch (const Exception& e)
    {
        std::cerr << "the state file cannot be read: " << e.getMessageKey() << "\n";
        return 1;
    }

    // The signals are taken by this thread alone; the bus's threads, started
    // afterwards, inherit the blocked mask.
    sigset_t signals;
    sigemptyset (&signals);
    for (int s : { SIGINT, SIGTERM, SIGUSR1 })
        sigaddset (&signals, s);
    pthread_sigmask (SIG_BLOCK, &signals, nullptr);

    auto faults = device->getFaults();
    faults.unplugAfterBytes = options.pullAfterBytes;
    device->setFaults (faults);

    SimulatedUsbBus bus;
    auto emulation = bus.plug (device);
    options.ready.replaceWithText (bus.getRootFolder().getFullPathName());

    const timespec tick { 0, replugDelayMs * 1000000L };

    for (;;)
    {
        const int received = sigtimedwait (&signals, nullptr, &tick);

        if (received == SIGINT || received == SIGTERM)
            break;

        if (received == SIGUSR1)
        {
            if (options.state != juce::File())
                VirtualPlovaraState::saveToFile (*device, options.state);
            if (options.status != juce::File())
                writeStatus (options.status, *emulation);
        }

        // A device pulled by its fault comes back, with the fault spent.
        if (! bus.isPlugged (*emulation))
            emulation = bus.plug (device);
    }

    if (options.state != juce::File() && ! VirtualPlovaraState::saveToFile (*device, options.state))
        return 1;

    AudioBufferIdManager::releaseInstance();
    return 0;
}
