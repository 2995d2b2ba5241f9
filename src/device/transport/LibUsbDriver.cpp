/*
 * Implements UsbDriver on libusb, together with the libusb side of UsbDeviceWatch. A device object
 * is only a record that a matching device is on the bus. Opening the first pipe of a device number
 * opens the device and claims its stream interface once, in an OpenDevice that the read and write
 * pipe handles share; it closes when the last of them closes. Reads go through a BulkInReader that
 * buffers whole packets, while writes loop over bulk transfers; failures mark the device gone or
 * clear a stalled endpoint.
 */
#include "device/transport/LibUsbDriver.h"

#include "device/transport/DirectUsbAccess.h"
#include "device/transport/SystemUsbDriver.h"
#include "device/transport/UsbDeviceMatch.h"
#include "device/transport/UsbDeviceWatch.h"

#include <libusb.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int writeTimeoutMs = 2000;
constexpr int maxStringDescriptorSize = 256;
constexpr uint16_t englishLanguage = 0x0409;
constexpr int scanIntervalMs = 1000;

// The descriptors of a device as libusb keeps them; reading them opens
// nothing.
UsbDeviceDescription describe (libusb_device* device)
{
    UsbDeviceDescription description;
    libusb_device_descriptor descriptor {};

    // A device whose descriptor cannot be read is described as empty and matches nothing.
    if (libusb_get_device_descriptor (device, &descriptor) != 0)
        return description;

    description.vendorId = descriptor.idVendor;
    description.productId = descriptor.idProduct;

    // Only a device with the Plovara's product id needs its interfaces
    // looked at; reading them costs a file read per device on Linux.
    if (descriptor.idProduct != DirectUsbAccess::plovaraProductId)
        return description;

    libusb_config_descriptor* config = nullptr;

    if (libusb_get_active_config_descriptor (device, &config) != 0 || config == nullptr)
        return description;

    // Each alternate setting becomes an interface entry of its own, with its endpoints, so the
    // matching can pick a setting.
    for (int i = 0; i < config->bNumInterfaces; ++i)
    {
        for (int a = 0; a < config->interface[i].num_altsetting; ++a)
        {
            const auto& setting = config->interface[i].altsetting[a];
            UsbDeviceDescription::Interface described { setting.bInterfaceNumber, setting.bAlternateSetting,
                                                        setting.bInterfaceClass, setting.bInterfaceSubClass, {} };

            for (int e = 0; e < setting.bNumEndpoints; ++e)
            {
                const auto& endpoint = setting.endpoint[e];
                described.endpoints.push_back ({ endpoint.bEndpointAddress, endpoint.bmAttributes, endpoint.wMaxPacketSize });
            }

            description.interfaces.push_back (std::move (described));
        }
    }

    libusb_free_config_descriptor (config);
    return description;
}

int busAddressOf (libusb_device* device)
{
    // Bus number and address as one number, with the address below 256: bus 3, address 7 gives
    // 775. It tells devices apart in the refused set.
    return libusb_get_bus_number (device) * 256 + libusb_get_device_address (device);
}

// The interfaces of the active configuration that a kernel driver holds.
std::vector<int> interfacesWithKernelDrivers (libusb_device* device, libusb_device_handle* handle)
{
    std::vector<int> held;
    libusb_config_descriptor* config = nullptr;

    if (libusb_get_active_config_descriptor (device, &config) != 0 || config == nullptr)
        return held;

    // For each interface, only the number in its first alternate setting is looked at.
    for (int i = 0; i < config->bNumInterfaces; ++i)
        if (config->interface[i].num_altsetting > 0)
            if (const int number = config->interface[i].altsetting[0].bInterfaceNumber;
                libusb_kernel_driver_active (handle, number) == 1)
                held.push_back (number);

    libusb_free_config_descriptor (config);
    return held;
}
}

//==============================================================================
BulkInReader::BulkInReader (int packetSizeToUse, Transfer transferToUse)
    : packetSize (packetSizeToUse), transfer (std::move (transferToUse))
{
}

UsbDriver::ReadResult BulkInReader::read (void* dest, int count, UsbDriver::ReadMode mode, int waitMs,
                                          const UsbDriver::StopRequest& stopRequested)
{
    auto* out = static_cast<uint8_t*> (dest);
    int got = takeReceived (out, count);

    // A raw read keeps going until count bytes are in; a packets read stops as soon as it has any.
    while (got < count && ! (mode == UsbDriver::ReadMode::packets && got > 0))
    {
        const int arrived = receive (count - got, waitMs);

        if (arrived == deviceGone)
            return UsbDriver::ReadResult::gone;
        if (arrived == endpointStalled)
            return UsbDriver::ReadResult::stalled;
        if (arrived < 0)
            return UsbDriver::ReadResult::failed;

        // Nothing arrived in waitMs and nothing was taken: the caller simply tries again.
        if (arrived == 0 && got == 0)
            return UsbDriver::ReadResult::nothing;

        // Part of a unit is in hand and the wait brought nothing. A stop request gives up with
        // failed; without one, the read keeps waiting for the rest.
        if (arrived == 0 && stopRequested())
            return UsbDriver::ReadResult::failed;

        got += takeReceived (out + got, count - got);
    }

    // A unit of event packets may come short: the rest of it is zero
    // packets, which mean nothing.
    std::fill (out + got, out + count, (uint8_t) 0);
    // Example: a packets read of 256 that got 64 bytes returns complete with the last 192 bytes
    // zeroed; a raw read reaches this point only with all 256.
    return UsbDriver::ReadResult::complete;
}

int BulkInReader::receive (int wanted, int waitMs)
{
    // Called only once everything received before has been taken.
    const int length = (wanted + packetSize - 1) / packetSize * packetSize;
    received.resize ((size_t) length);
    receivedTaken = 0;

    const int arrived = transfer (received.data(), length, waitMs);
    // On an error the buffer is emptied, so no stale bytes are taken later.
    received.resize ((size_t) std::max (arrived, 0));
    return arrived;
}

int BulkInReader::takeReceived (uint8_t* dest, int count)
{
    const int taken = std::min (count, (int) (received.size() - receivedTaken));

    if (taken > 0)
    {
        std::memcpy (dest, received.data() + receivedTaken, (size_t) taken);
        receivedTaken += (size_t) taken;
    }

    return taken;
}

//==============================================================================
// A Plovara opened with its stream interface claimed.
struct LibUsbDriver::OpenDevice
{
    // The reader's transfer treats a time-out like success and returns the bytes that came in, 0
    // when none did; other errors become the reader's codes through failure.
    OpenDevice (libusb_device_handle* openedHandle, const UsbStreamInterface& claimed,
                const libusb_device_descriptor& deviceDescriptor, std::vector<int> interfacesWithDrivers,
                int busAddress)
        : handle (openedHandle), stream (claimed), descriptor (deviceDescriptor),
          kernelDriversTaken (std::move (interfacesWithDrivers)), identity (busAddress),
          reader (claimed.inMaxPacketSize, [this] (uint8_t* dest, int length, int waitMs)
          {
              int transferred = 0;
              const int result = libusb_bulk_transfer (handle, stream.inEndpoint, dest, length, &transferred,
                                                       (unsigned int) waitMs);
              return result == 0 || result == LIBUSB_ERROR_TIMEOUT ? transferred : failure (result, stream.inEndpoint);
          })
    {
    }

    ~OpenDevice()
    {
        // The interface is released before any kernel driver is reattached to it.
        libusb_release_interface (handle, stream.number);

        // Taking one interface may have taken the driver from the others
        // (a sound card lets go of all its interfaces): each interface
        // that had a driver and has none now gets it back.
        if (! gone)
            for (int number : kernelDriversTaken)
                if (libusb_kernel_driver_active (handle, number) == 0)
                    libusb_attach_kernel_driver (handle, number);

        libusb_close (handle);
    }

    // The reader's or writer's code for a failed transfer, noting a device
    // that left and clearing a stall so that the next transfer can pass.
    int failure (int result, uint8_t endpoint)
    {
        if (result == LIBUSB_ERROR_NO_DEVICE)
        {
            gone = true;
            return BulkInReader::deviceGone;
        }

        if (result == LIBUSB_ERROR_PIPE)
        {
            DBG ("The endpoint " << juce::String::toHexString ((int) endpoint) << " stalled; the halt is cleared.");

            // The halt is cleared at once so the next transfer can pass; this transfer is still
            // reported as a stall.
            if (libusb_clear_halt (handle, endpoint) == LIBUSB_ERROR_NO_DEVICE)
                gone = true;

            return gone ? BulkInReader::deviceGone : BulkInReader::endpointStalled;
        }

        return BulkInReader::transferFailed;
    }

    libusb_device_handle* const handle;
    const UsbStreamInterface stream;
    const libusb_device_descriptor descriptor;
    const std::vector<int> kernelDriversTaken;
    const int identity;
    // Set on the reader or writer thread and read by hasDeviceLeft on others.
    std::atomic<bool> gone { false };
    BulkInReader reader;
};

LibUsbDriver::LibUsbDriver (UsbPacing::Policy pacingPolicy)
    : pacing (pacingPolicy)
{
    // Without a context, every lookup finds no device.
    if (libusb_init (&context) != 0)
        context = nullptr;
}

LibUsbDriver::~LibUsbDriver()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        // The entries go first, so every OpenDevice is released and closed before its context
        // ends.
        entries.clear();
    }

    if (context != nullptr)
        libusb_exit (context);
}

bool LibUsbDriver::findDeviceObject (int deviceNumber, const DeviceObjectUse& use)
{
    if (context == nullptr)
        return false;

    libusb_device** list = nullptr;
    const auto count = libusb_get_device_list (context, &list);

    if (count < 0)
        return false;

    std::vector<UsbDeviceDescription> present;
    {
        std::lock_guard<std::mutex> guard (refusedLock);
        // The refused set is rebuilt from the devices still present, so a refused device that left
        // the bus is forgotten.
        std::set<int> stillThere;

        // A refused device is described as nothing, which matches nothing.
        for (ssize_t i = 0; i < count; ++i)
        {
            const int identity = busAddressOf (list[i]);
            const bool isRefused = refused.count (identity) != 0;
            present.push_back (isRefused ? UsbDeviceDescription() : describe (list[i]));

            if (isRefused)
                stillThere.insert (identity);
        }

        refused = std::move (stillThere);
    }

    const auto object = UsbDeviceMatch::findDeviceObject (present, DirectUsbAccess::plovaraProductId, deviceNumber);

    // use runs while the list is still held, so the device pointer it gets is valid during the
    // call.
    if (object)
        use (list[object->index], object->stream);

    // Freeing the list drops its references; a device opened inside use keeps one of its own
    // through its handle.
    libusb_free_device_list (list, 1);
    return object.has_value();
}

std::shared_ptr<LibUsbDriver::OpenDevice> LibUsbDriver::openDevice (int deviceNumber)
{
    std::shared_ptr<OpenDevice> opened;

    findDeviceObject (deviceNumber, [&] (libusb_device* device, const UsbStreamInterface& stream)
    {
        libusb_device_handle* handle = nullptr;
        int result = libusb_open (device, &handle);
        std::vector<int> kernelDrivers;

        if (result == 0)
        {
            kernelDrivers = interfacesWithKernelDrivers (device, handle);

            // Only the stream interface's driver is detached. kernelDrivers, noted beforehand,
            // lists every interface that had a driver, because taking one may release the others.
            if (libusb_kernel_driver_active (handle, stream.number) == 1)
                libusb_detach_kernel_driver (handle, stream.number);

            result = libusb_claim_interface (handle, stream.number);

            if (result == 0 && stream.alternateSetting != 0)
            {
                result = libusb_set_interface_alt_setting (handle, stream.number, stream.alternateSetting);

                if (result != 0)
                    libusb_release_interface (handle, stream.number);
            }

            // On any failure, each interface whose driver is now missing gets it back and the
            // handle closes, so nothing stays claimed.
            if (result != 0)
            {
                for (int number : kernelDrivers)
                    if (libusb_kernel_driver_active (handle, number) == 0)
                        libusb_attach_kernel_driver (handle, number);

                libusb_close (handle);
            }
        }

        // Set on every attempt that found a device, so a later success clears it.
        openDenied = result == LIBUSB_ERROR_ACCESS;

        if (result != 0)
            return;

        libusb_device_descriptor descriptor {};
        libusb_get_device_descriptor (device, &descriptor);
        opened = std::make_shared<OpenDevice> (handle, stream, descriptor, std::move (kernelDrivers), busAddressOf (device));
    });

    return opened;
}

UsbDriver::Handle LibUsbDriver::openDeviceObject (int deviceNumber)
{
    // A device object is there while a Plovara is; nothing is opened yet.
    if (! findDeviceObject (deviceNumber, [] (libusb_device*, const UsbStreamInterface&) {}))
        return invalidHandle;

    std::lock_guard<std::mutex> guard (lock);
    // A device object entry holds no OpenDevice.
    entries[nextHandle] = { Kind::deviceObject, deviceNumber, nullptr };
    return nextHandle++;
}

UsbDriver::Handle LibUsbDriver::openReadPipe (int deviceNumber)
{
    return openPipe (deviceNumber, Kind::readPipe);
}

UsbDriver::Handle LibUsbDriver::openWritePipe (int deviceNumber)
{
    return openPipe (deviceNumber, Kind::writePipe);
}

UsbDriver::Handle LibUsbDriver::openPipe (int deviceNumber, Kind kind)
{
    // The lock is held across openDevice, so two pipes of one device number cannot open it twice.
    // openDenied starts false, so it reports only this open.
    std::lock_guard<std::mutex> guard (lock);
    std::shared_ptr<OpenDevice> shared;
    openDenied = false;

    for (auto& [handle, entry] : entries)
    {
        // Example: with the read pipe of device 0 open, opening its write pipe reuses that
        // OpenDevice, while opening a second read pipe gives invalidHandle.
        if (entry.deviceNumber != deviceNumber || entry.kind == Kind::deviceObject)
            continue;
        if (entry.kind == kind)
            return invalidHandle;
        shared = entry.device;
    }

    if (shared == nullptr)
        shared = openDevice (deviceNumber);

    if (shared == nullptr)
        return invalidHandle;

    entries[nextHandle] = { kind, deviceNumber, std::move (shared) };
    return nextHandle++;
}

void LibUsbDriver::closeHandle (Handle handle)
{
    std::shared_ptr<OpenDevice> released;
    // released is declared before the guard, so if this was its last handle, the OpenDevice is
    // destroyed after the lock is let go.
    std::lock_guard<std::mutex> guard (lock);
    auto found = entries.find (handle);

    if (found != entries.end())
    {
        released = std::move (found->second.device);
        entries.erase (found);
    }
}

std::shared_ptr<LibUsbDriver::OpenDevice> LibUsbDriver::deviceOf (Handle handle, Kind kind)
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = entries.find (handle);
    // The copied shared pointer keeps the device alive through a read or write even if its handle
    // closes meanwhile; a handle of another kind gives null.
    return found != entries.end() && found->second.kind == kind ? found->second.device : nullptr;
}

uint32_t LibUsbDriver::requestDriverVersion (Handle deviceObject)
{
    {
        std::lock_guard<std::mutex> guard (lock);
        const auto found = entries.find (deviceObject);

        if (found == entries.end() || found->second.kind != Kind::deviceObject)
            return 0;
    }

    const auto* version = libusb_get_version();
    // libusb's own version, one byte per part: major 2, minor 3, micro 4 and nano 5 give
    // 0x02030405.
    return ((uint32_t) (version->major & 0xff) << 24) | ((uint32_t) (version->minor & 0xff) << 16)
         | ((uint32_t) (version->micro & 0xff) << 8) | (uint32_t) (version->nano & 0xff);
}

uint32_t LibUsbDriver::requestIdentifier (Handle writePipe)
{
    const auto device = deviceOf (writePipe, Kind::writePipe);
    int configuration = 0;

    // Asking the device itself, so that an unplugged device answers nothing.
    if (device == nullptr || libusb_get_configuration (device->handle, &configuration) != 0)
        return 0;

    // Vendor id in the upper 16 bits and product id in the lower 16, from the descriptor read at
    // open.
    return ((uint32_t) device->descriptor.idVendor << 16) | device->descriptor.idProduct;
}

uint32_t LibUsbDriver::requestStringIndices (Handle writePipe)
{
    const auto device = deviceOf (writePipe, Kind::writePipe);
    // Manufacturer string index in bits 8 to 15 and product index in bits 0 to 7, so indices 1 and
    // 2 give 0x0102; a closed handle gives 0.
    return device == nullptr ? 0 : ((uint32_t) device->descriptor.iManufacturer << 8) | device->descriptor.iProduct;
}

juce::MemoryBlock LibUsbDriver::requestStringDescriptor (Handle writePipe, int stringIndex)
{
    const auto device = deviceOf (writePipe, Kind::writePipe);
    uint8_t buffer[maxStringDescriptorSize] = {};

    // An index of 0 or below gives an empty block.
    if (device == nullptr || stringIndex <= 0)
        return {};

    // The raw descriptor in US English, at most 256 bytes; a failure or zero length gives an empty
    // block.
    const int length = libusb_get_string_descriptor (device->handle, (uint8_t) stringIndex, englishLanguage,
                                                     buffer, (int) sizeof (buffer));
    return length > 0 ? juce::MemoryBlock (buffer, (size_t) length) : juce::MemoryBlock();
}

UsbDriver::ReadResult LibUsbDriver::read (Handle readPipe, void* dest, int count, ReadMode mode, int waitMs,
                                          const StopRequest& stopRequested)
{
    const auto device = deviceOf (readPipe, Kind::readPipe);
    return device == nullptr ? ReadResult::failed : device->reader.read (dest, count, mode, waitMs, stopRequested);
}

bool LibUsbDriver::write (Handle writePipe, const void* bytes, int count)
{
    const auto device = deviceOf (writePipe, Kind::writePipe);

    if (device == nullptr)
        return false;

    // The cast only meets the signature of libusb_bulk_transfer.
    auto* data = static_cast<uint8_t*> (const_cast<void*> (bytes));

    for (int written = 0; written < count;)
    {
        int transferred = 0;
        const int result = libusb_bulk_transfer (device->handle, device->stream.outEndpoint, data + written,
                                                 count - written, &transferred, writeTimeoutMs);
        // Bytes moved count even when the transfer ended in a time-out, so a write that made some
        // progress goes on with the rest.
        written += transferred;

        if (result == LIBUSB_ERROR_NO_DEVICE || result == LIBUSB_ERROR_PIPE)
        {
            // Notes a departed device or clears the stalled OUT endpoint before failing.
            device->failure (result, device->stream.outEndpoint);
            return false;
        }

        // A time-out or error that moved nothing ends the write as failed.
        if (result != 0 && transferred == 0)
            return false;
    }

    return true;
}

bool LibUsbDriver::hasDeviceLeft (Handle pipe)
{
    std::shared_ptr<OpenDevice> device;
    {
        std::lock_guard<std::mutex> guard (lock);
        const auto found = entries.find (pipe);
        if (found != entries.end())
            device = found->second.device;
    }
    // gone is set only through failure, after a read or write saw the device leave; a device
    // object handle has no device and gives false.
    return device != nullptr && device->gone;
}

bool LibUsbDriver::refuseDevice (Handle pipe)
{
    std::shared_ptr<OpenDevice> device;
    {
        std::lock_guard<std::mutex> guard (lock);
        const auto found = entries.find (pipe);
        if (found != entries.end())
            device = found->second.device;
    }

    if (device == nullptr)
        return false;

    std::lock_guard<std::mutex> guard (refusedLock);
    // From now on findDeviceObject describes this bus address as nothing until it leaves the bus;
    // the device already open stays open.
    refused.insert (device->identity);
    return true;
}

//==============================================================================
class UsbDeviceWatch::Worker : public juce::Thread
{
public:
    // The worker uses its own libusb context. If libusb_init fails, the thread never starts and no
    // change is reported.
    explicit Worker (std::function<void()> callback)
        : juce::Thread ("USB Device Watch"), onChange (std::move (callback))
    {
        if (libusb_init (&context) != 0)
        {
            context = nullptr;
            return;
        }

        // Hot-plug callbacks are used where libusb supports them; elsewhere run polls the device
        // list.
        if (libusb_has_capability (LIBUSB_CAP_HAS_HOTPLUG) != 0)
            hotplug = libusb_hotplug_register_callback (context,
                          (libusb_hotplug_event) (LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
                          LIBUSB_HOTPLUG_NO_FLAGS, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                          LIBUSB_HOTPLUG_MATCH_ANY, &Worker::hotplugEvent, this, &hotplugHandle) == 0;

        startThread();
    }

    ~Worker() override
    {
        // The thread stops before the callback is removed and the context ends, since run uses
        // both.
        stopThread (2000);

        if (context == nullptr)
            return;

        if (hotplug)
            libusb_hotplug_deregister_callback (context, hotplugHandle);

        libusb_exit (context);
    }

private:
    void run() override
    {
        auto signature = scan();

        while (! threadShouldExit())
        {
            // Events are handled in 100 ms slices so that threadShouldExit is seen; the callback
            // runs on this thread from inside this call.
            if (hotplug)
            {
                timeval pollTime { 0, 100000 };
                libusb_handle_events_timeout_completed (context, &pollTime, nullptr);
                continue;
            }

            wait (scanIntervalMs);
            auto now = scan();

            // Without hot-plug, any change in the sorted bus-address list between two scans, a
            // second apart, reports one change.
            if (now != signature)
                onChange();

            signature = std::move (now);
        }
    }

    // Bus number and address of every device present.
    std::vector<int> scan() const
    {
        std::vector<int> present;
        libusb_device** list = nullptr;
        const auto count = libusb_get_device_list (context, &list);

        // A failed list gives an empty scan, which differs from a full one and so reports a
        // change.
        for (ssize_t i = 0; i < count; ++i)
            present.push_back (libusb_get_bus_number (list[i]) * 256 + libusb_get_device_address (list[i]));

        if (count >= 0)
            libusb_free_device_list (list, 1);

        std::sort (present.begin(), present.end());
        return present;
    }

    static int LIBUSB_CALL hotplugEvent (libusb_context*, libusb_device*, libusb_hotplug_event, void* user)
    {
        // Any device arriving or leaving reports a change, whether it matches or not; returning 0
        // keeps the callback registered.
        static_cast<Worker*> (user)->onChange();
        return 0;
    }

    std::function<void()> onChange;
    libusb_context* context = nullptr;
    bool hotplug = false;
    libusb_hotplug_callback_handle hotplugHandle {};
};

UsbDeviceWatch::UsbDeviceWatch (std::function<void()> onChange)
    : worker (std::make_unique<Worker> (std::move (onChange)))
{
}

UsbDeviceWatch::~UsbDeviceWatch() = default;

std::unique_ptr<UsbDriver> makeSystemUsbDriver()
{
    // The system driver built here is the libusb one, with LibUsbDriver's default pacing policy.
    return std::make_unique<LibUsbDriver>();
}
