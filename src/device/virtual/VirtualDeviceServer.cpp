/*
 * Serves a VirtualPlovara to one socket client at a time from a thread of its own. run accepts a
 * connection, and serve sends the descriptor and then feeds every byte received to the device.
 * deliver writes the device's output to whichever client is current, and clientLock guards that
 * shared pointer.
 */
#include "device/virtual/VirtualDeviceServer.h"

#include <vector>

VirtualDeviceServer::VirtualDeviceServer (std::shared_ptr<VirtualPlovara> deviceToServe, const juce::String& socketPath)
    : juce::Thread ("Virtual Plovara Server"), device (std::move (deviceToServe)), path (socketPath)
{
}

VirtualDeviceServer::~VirtualDeviceServer()
{
    stop();
}

bool VirtualDeviceServer::start()
{
    listener = LocalSocket::listenAt (path);

    if (listener == nullptr)
        return false;

    startThread();
    return true;
}

void VirtualDeviceServer::stop()
{
    signalThreadShouldExit();
    // Long enough for the thread to leave a pending accept or read (pollMs each) and a pending
    // write (writeTimeoutMs); the listener is released only after that.
    stopThread (4 * pollMs + writeTimeoutMs);

    listener.reset();
}

void VirtualDeviceServer::disconnectClient()
{
    std::lock_guard<std::mutex> guard (clientLock);

    if (client != nullptr)
        client->shutdown();
}

void VirtualDeviceServer::run()
{
    while (! threadShouldExit())
    {
        auto connection = listener->accept (pollMs);

        if (connection == nullptr)
            continue;

        {
            std::lock_guard<std::mutex> guard (clientLock);
            client = connection.get();
        }

        device->attach (this);
        serve (*connection);
        device->detach (this);

        // Cleared under the lock before the connection is destroyed at the end of the iteration,
        // so deliver never writes to a freed socket.
        std::lock_guard<std::mutex> guard (clientLock);
        client = nullptr;
    }
}

void VirtualDeviceServer::serve (LocalSocket& connection)
{
    const auto descriptor = device->getDescriptor().toBytes();

    if (! connection.writeAll (descriptor.getData(), descriptor.getSize(), writeTimeoutMs))
        return;

    std::vector<uint8_t> buffer (65536);

    while (! threadShouldExit())
    {
        const int got = connection.readSome (buffer.data(), buffer.size(), pollMs);

        if (got < 0)
            return;

        if (got == 0)
            continue;

        device->receive (buffer.data(), (size_t) got);

        // An unplug request ends the session, and the connection is then closed.
        if (device->takeUnplugRequest())
            return;
    }
}

void VirtualDeviceServer::deliver (const void* bytes, size_t count, int delayMs)
{
    // Slept before the lock is taken, so a late answer does not hold up run or disconnectClient.
    if (delayMs > 0)
        juce::Thread::sleep (delayMs);

    std::lock_guard<std::mutex> guard (clientLock);

    if (client != nullptr && ! client->writeAll (bytes, count, writeTimeoutMs))
        client->shutdown();
}
