#pragma once

#include <functional>
#include <memory>

// Tells when USB devices come and go. On Linux from a thread of its own,
// through libusb's hot-plug events where the system has them, otherwise by
// looking at the device list every second. On Windows through the system's
// device-change broadcasts, which a hidden window of the thread that makes
// the watch receives; that thread must run a message loop.
class UsbDeviceWatch
{
public:
    explicit UsbDeviceWatch (std::function<void()> onChange);
    ~UsbDeviceWatch();

private:
    class Worker;
    std::unique_ptr<Worker> worker;
};
