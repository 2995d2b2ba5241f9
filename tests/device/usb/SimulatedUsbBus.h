#pragma once

#include "UsbPlovaraEmulation.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;

// A USB bus in a umockdev test bed: emulated Plovaras plugged in and pulled
// out while the unchanged libusb of this process (run with
// LD_PRELOAD=libumockdev-preload.so.0) and of its child processes sees them
// as real devices, with hot-plug events. Every plug takes a new address, as
// the kernel gives one.
class SimulatedUsbBus
{
public:
    static constexpr int busNumber = 1;

    // Throws std::runtime_error when the process does not run under the
    // preload: the bus would be invisible.
    SimulatedUsbBus();
    ~SimulatedUsbBus();

    std::shared_ptr<UsbPlovaraEmulation> plug (std::shared_ptr<VirtualPlovara> device,
                                               const UsbPlovaraEmulation::Options& options = {});

    // The cable is pulled: transfers end with "no device" at once, then the
    // "remove" event goes out and the device leaves sysfs.
    void unplug (const UsbPlovaraEmulation& device);

    // The node's file mode (0600 keeps other users out).
    void setNodeMode (const UsbPlovaraEmulation& device, int mode);

    int getAddress (const UsbPlovaraEmulation& device) const;
    bool isPlugged (const UsbPlovaraEmulation& device) const;

    // The test bed's folder, which child processes find through
    // UMOCKDEV_DIR.
    juce::File getRootFolder() const;

    // Opens the test bed to other users (the permission tests run a child
    // as one).
    void shareWithOtherUsers();

private:
    struct Plugged
    {
        std::shared_ptr<UsbPlovaraEmulation> emulation;
        UMockdevIoctlBase* handler;
        juce::String sysPath;
        juce::String devNode;
        int address;
    };

    void remove (Plugged plugged);
    void watchUnplugRequests();
    Plugged* find (const UsbPlovaraEmulation& device);
    const Plugged* find (const UsbPlovaraEmulation& device) const;

    UMockdevTestbed* testbed = nullptr;
    mutable std::recursive_mutex lock;
    std::vector<Plugged> plugged;
    int nextAddress = 2;

    // Devices whose own unplug fault fired leave sysfs from here.
    std::mutex watchLock;
    std::condition_variable watchWake;
    bool ending = false;
    std::thread watcher;
};
