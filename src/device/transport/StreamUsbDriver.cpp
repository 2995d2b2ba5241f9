/*
 * Keeps a table of open handles over the streams that a subclass's probe and connect supply. A
 * device object records only the probed descriptor. The read pipe and the write pipe of one device
 * share a stream, which the first of them to open connects and the second reuses. One mutex guards
 * the table, and lookups hand out shared copies of a stream, so reads and writes run outside the
 * lock and the stream outlives a concurrent close.
 */
#include "device/transport/StreamUsbDriver.h"

UsbDriver::Handle StreamUsbDriver::openDeviceObject (int deviceNumber)
{
    // Probed before the lock is taken, since probing may wait on the device.
    const auto descriptor = probe (deviceNumber);

    if (! descriptor.has_value())
        return invalidHandle;

    std::lock_guard<std::mutex> guard (lock);
    entries[nextHandle] = { Kind::deviceObject, deviceNumber, *descriptor, nullptr };
    // Handles count up from 1 and only increase, so they do not meet invalidHandle (-1).
    return nextHandle++;
}

UsbDriver::Handle StreamUsbDriver::openReadPipe (int deviceNumber)
{
    return openPipe (deviceNumber, Kind::readPipe);
}

UsbDriver::Handle StreamUsbDriver::openWritePipe (int deviceNumber)
{
    return openPipe (deviceNumber, Kind::writePipe);
}

UsbDriver::Handle StreamUsbDriver::openPipe (int deviceNumber, Kind kind)
{
    std::lock_guard<std::mutex> guard (lock);
    std::shared_ptr<DeviceStream> shared;

    for (auto& [handle, entry] : entries)
    {
        // Device objects carry no stream and are skipped. A pipe of the other kind on the same
        // device lends its stream: opening the write pipe while the read pipe is open under handle
        // 3 reuses handle 3's stream.
        if (entry.deviceNumber != deviceNumber || entry.kind == Kind::deviceObject)
            continue;

        if (entry.kind == kind)
            return invalidHandle;   // this pipe is in use

        shared = entry.stream;
    }

    if (shared == nullptr)
        shared = connect (deviceNumber);

    // A stream that is already dead refuses the new pipe; only once every pipe of that device is
    // closed does an open connect afresh.
    if (shared == nullptr || ! shared->isAlive())
        return invalidHandle;

    entries[nextHandle] = { kind, deviceNumber, shared->getDescriptor(), shared };
    return nextHandle++;
}

void StreamUsbDriver::closeHandle (Handle handle)
{
    // Declared before the guard, so the stream is released after the lock, and its destruction
    // runs unlocked.
    std::shared_ptr<DeviceStream> released;
    std::lock_guard<std::mutex> guard (lock);
    auto found = entries.find (handle);

    if (found == entries.end())
        return;

    released = std::move (found->second.stream);
    entries.erase (found);
}

std::shared_ptr<DeviceStream> StreamUsbDriver::streamOf (Handle handle, Kind kind)
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = entries.find (handle);
    return found != entries.end() && found->second.kind == kind ? found->second.stream : nullptr;
}

std::optional<DeviceDescriptor> StreamUsbDriver::liveDescriptorOf (Handle writePipe)
{
    const auto stream = streamOf (writePipe, Kind::writePipe);

    if (stream == nullptr || ! stream->isAlive())
        return std::nullopt;

    return stream->getDescriptor();
}

uint32_t StreamUsbDriver::requestDriverVersion (Handle deviceObject)
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = entries.find (deviceObject);
    // Any kind of handle is answered from its stored descriptor, without asking whether the device
    // is still there; an unknown handle gives 0.
    return found != entries.end() ? found->second.descriptor.driverVersion : 0;
}

uint32_t StreamUsbDriver::requestIdentifier (Handle writePipe)
{
    const auto descriptor = liveDescriptorOf (writePipe);
    return descriptor.has_value() ? descriptor->getIdentifier() : 0;
}

uint32_t StreamUsbDriver::requestStringIndices (Handle writePipe)
{
    const auto descriptor = liveDescriptorOf (writePipe);
    return descriptor.has_value() ? descriptor->getStringIndices() : 0;
}

juce::MemoryBlock StreamUsbDriver::requestStringDescriptor (Handle writePipe, int stringIndex)
{
    const auto descriptor = liveDescriptorOf (writePipe);
    return descriptor.has_value() ? descriptor->getStringDescriptor (stringIndex) : juce::MemoryBlock();
}

UsbDriver::ReadResult StreamUsbDriver::read (Handle readPipe, void* dest, int count, ReadMode, int waitMs,
                                             const StopRequest& stopRequested)
{
    // Emulated devices always send whole units, so both modes read exactly.
    const auto stream = streamOf (readPipe, Kind::readPipe);
    return stream != nullptr ? stream->read (dest, count, waitMs, stopRequested) : ReadResult::failed;
}

bool StreamUsbDriver::write (Handle writePipe, const void* bytes, int count)
{
    const auto stream = streamOf (writePipe, Kind::writePipe);
    return stream != nullptr && stream->write (bytes, count);
}

bool StreamUsbDriver::hasDeviceLeft (Handle pipe)
{
    std::shared_ptr<DeviceStream> stream;
    {
        std::lock_guard<std::mutex> guard (lock);
        const auto found = entries.find (pipe);
        if (found != entries.end())
            stream = found->second.stream;
    }
    // Device-object handles and unknown handles have no stream and so never count as left.
    return stream != nullptr && ! stream->isAlive();
}
