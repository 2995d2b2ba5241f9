/*
 * A process-wide registry of plugged virtual devices, each in a slot with its number, the shared
 * device and a weak link to its connection. connect builds a Connection that attaches itself to
 * the device as its output, so writes run the device on the writer's thread while replies wait in
 * a ByteQueue for reads; closing detaches it and closes the queue. plug and unplug change the
 * slots under the lock and notify the device-change watch only after releasing it. A write that
 * fires the device's unplug fault unplugs the device through the bus, which closes that
 * connection.
 */
#include "device/virtual/VirtualUsbBus.h"

#include "device/transport/DeviceChangeNotifier.h"
#include "device/virtual/ByteQueue.h"

#include <algorithm>

// One connection to a plugged device: writes go into the device at once, on
// the writer's thread; what the device answers waits in a queue for reads.
class VirtualUsbBus::Connection : public DeviceStream,
                                  public VirtualPlovara::Output
{
public:
    // The descriptor is copied once here. Attaching happens in the body, after every member (the
    // queue among them) exists, so a reply delivered at once has a queue to go to.
    Connection (VirtualUsbBus& owner, std::shared_ptr<VirtualPlovara> deviceToUse)
        : bus (owner), device (std::move (deviceToUse)), descriptor (device->getDescriptor())
    {
        device->attach (this);
    }

    ~Connection() override { close(); }

    // Clearing alive first makes writes that arrive during closing answer false; detaching stops
    // deliveries, and closing the queue ends reads on it. Both unplug and the destructor call
    // this, so it can run twice.
    void close()
    {
        alive = false;
        device->detach (this);
        fromDevice.close();
    }

    const DeviceDescriptor& getDescriptor() const override { return descriptor; }
    bool isAlive() const override { return alive; }

    UsbDriver::ReadResult read (void* dest, int count, int waitMs, const UsbDriver::StopRequest& stopRequested) override
    {
        return fromDevice.read (dest, (size_t) count, waitMs, stopRequested);
    }

    bool write (const void* bytes, int count) override
    {
        if (! alive)
            return false;

        device->receive (bytes, (size_t) count);

        // The unplug fault fires inside receive; the bus then drops the slot and closes this
        // connection, yet this write still answers true.
        if (device->takeUnplugRequest())
            bus.unplug (*device);

        return true;
    }

    void deliver (const void* bytes, size_t count, int delayMs) override
    {
        fromDevice.push (bytes, count, delayMs);
    }

private:
    VirtualUsbBus& bus;
    std::shared_ptr<VirtualPlovara> device;
    const DeviceDescriptor descriptor;
    std::atomic<bool> alive { true };
    ByteQueue fromDevice;
};

VirtualUsbBus& VirtualUsbBus::getInstance()
{
    // A function-local static, built on first use.
    static VirtualUsbBus bus;
    return bus;
}

// Plugging a device already in a slot answers its existing number and sends no notification.
int VirtualUsbBus::plug (std::shared_ptr<VirtualPlovara> device)
{
    int number = 0;
    {
        std::lock_guard<std::mutex> guard (lock);

        for (auto& slot : slots)
            if (slot.device == device)
                return slot.number;

        // Picks the lowest free number: with slots numbered 0 and 2, the loop stops at 1.
        while (std::any_of (slots.begin(), slots.end(), [number] (const Slot& s) { return s.number == number; }))
            ++number;

        slots.push_back ({ number, std::move (device), {} });
    }
    notifyDeviceChange();
    return number;
}

// An unknown device is ignored. The weak link is locked before the slot is erased, so a live
// connection is closed after the lock is released.
void VirtualUsbBus::unplug (const VirtualPlovara& device)
{
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard<std::mutex> guard (lock);
        auto found = std::find_if (slots.begin(), slots.end(), [&device] (const Slot& s) { return s.device.get() == &device; });

        if (found == slots.end())
            return;

        connection = found->connection.lock();
        slots.erase (found);
    }

    if (connection != nullptr)
        connection->close();

    notifyDeviceChange();
}

bool VirtualUsbBus::isPlugged (const VirtualPlovara& device) const
{
    std::lock_guard<std::mutex> guard (lock);
    return std::any_of (slots.begin(), slots.end(), [&device] (const Slot& s) { return s.device.get() == &device; });
}

std::optional<DeviceDescriptor> VirtualUsbBus::probe (int deviceNumber) const
{
    std::lock_guard<std::mutex> guard (lock);

    for (auto& slot : slots)
        if (slot.number == deviceNumber)
            return slot.device->getDescriptor();

    return std::nullopt;
}

// Answers null for an unknown number and for a device whose connection is still alive; a closed or
// destroyed connection is replaced by a new one.
std::shared_ptr<DeviceStream> VirtualUsbBus::connect (int deviceNumber)
{
    std::lock_guard<std::mutex> guard (lock);

    for (auto& slot : slots)
    {
        if (slot.number != deviceNumber)
            continue;

        if (auto existing = slot.connection.lock(); existing != nullptr && existing->isAlive())
            return nullptr;   // in use

        auto connection = std::make_shared<Connection> (*this, slot.device);
        slot.connection = connection;
        return connection;
    }

    return nullptr;
}

void VirtualUsbBus::notifyDeviceChange()
{
    DeviceChangeNotifier::notifyIfRunning();
}

// Both driver calls forward to the single bus.
std::optional<DeviceDescriptor> VirtualUsbDriver::probe (int deviceNumber)
{
    return VirtualUsbBus::getInstance().probe (deviceNumber);
}

std::shared_ptr<DeviceStream> VirtualUsbDriver::connect (int deviceNumber)
{
    return VirtualUsbBus::getInstance().connect (deviceNumber);
}
