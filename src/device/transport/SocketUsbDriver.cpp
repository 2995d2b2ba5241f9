/*
 * Connects to a device emulated behind a local socket. Each connection first receives the device's
 * descriptor bytes, and after that the socket carries the pipe traffic unchanged.
 * connectAndIntroduce does the connect and the introduction: probe drops the connection once the
 * descriptor is read, and connect wraps it in a SocketStream that the base driver shares between
 * both pipes. A stream whose read or write fails marks itself dead, shuts the socket and tells the
 * device-change notifier, so a closed peer looks like an unplugged device.
 */
#include "device/transport/SocketUsbDriver.h"

#include "app/LocalSocket.h"
#include "device/transport/DeviceChangeNotifier.h"

namespace
{
// Bounds every write, so a stalled peer cannot block the writer without end.
constexpr int writeTimeoutMs = 2000;

class SocketStream : public DeviceStream
{
public:
    SocketStream (std::unique_ptr<LocalSocket> connected, const DeviceDescriptor& introduced)
        : socket (std::move (connected)), descriptor (introduced)
    {
    }

    const DeviceDescriptor& getDescriptor() const override { return descriptor; }
    bool isAlive() const override { return alive; }

    UsbDriver::ReadResult read (void* dest, int count, int waitMs, const UsbDriver::StopRequest& stopRequested) override
    {
        if (! alive)
            return UsbDriver::ReadResult::failed;

        // A read that only waited in vain (nothing) keeps the stream alive; only a failed one
        // loses it.
        switch (socket->readExactly (dest, (size_t) count, waitMs, stopRequested))
        {
            case LocalSocket::ReadResult::complete: return UsbDriver::ReadResult::complete;
            case LocalSocket::ReadResult::nothing:  return UsbDriver::ReadResult::nothing;
            case LocalSocket::ReadResult::failed:   break;
        }

        lose();
        return UsbDriver::ReadResult::failed;
    }

    bool write (const void* bytes, int count) override
    {
        if (alive && socket->writeAll (bytes, (size_t) count, writeTimeoutMs))
            return true;

        lose();
        return false;
    }

private:
    // The other side went away: the device counts as unplugged.
    void lose()
    {
        // exchange makes the teardown run once, even when the reader and the writer fail at the
        // same moment.
        if (alive.exchange (false))
        {
            socket->shutdown();
            DeviceChangeNotifier::notifyIfRunning();
        }
    }

    std::unique_ptr<LocalSocket> socket;
    const DeviceDescriptor descriptor;
    std::atomic<bool> alive { true };
};

std::unique_ptr<LocalSocket> connectAndIntroduce (const juce::String& path, DeviceDescriptor& descriptor)
{
    auto socket = LocalSocket::connectTo (path);
    uint8_t bytes[DeviceDescriptor::size];

    if (socket == nullptr
        || socket->readExactly (bytes, sizeof (bytes), SocketUsbDriver::descriptorWaitMs, [] { return true; }) != LocalSocket::ReadResult::complete)
        return nullptr;

    const auto introduced = DeviceDescriptor::fromBytes (bytes, sizeof (bytes));

    if (! introduced.has_value())
        return nullptr;

    descriptor = *introduced;
    return socket;
}
}

SocketUsbDriver::SocketUsbDriver (const juce::String& socketPath)
    : path (socketPath)
{
}

std::optional<DeviceDescriptor> SocketUsbDriver::probe (int deviceNumber)
{
    DeviceDescriptor descriptor;

    // Only device number 0 exists; any other number fails without connecting.
    if (deviceNumber != 0 || connectAndIntroduce (path, descriptor) == nullptr)
        return std::nullopt;

    return descriptor;
}

std::shared_ptr<DeviceStream> SocketUsbDriver::connect (int deviceNumber)
{
    DeviceDescriptor descriptor;
    auto socket = deviceNumber == 0 ? connectAndIntroduce (path, descriptor) : nullptr;
    return socket != nullptr ? std::make_shared<SocketStream> (std::move (socket), descriptor) : nullptr;
}
