#pragma once

#include "device/transport/UsbDriver.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

struct libusb_context;
struct libusb_device;
struct libusb_device_handle;
struct UsbStreamInterface;

// Reads of a bulk IN endpoint in whole USB packets. Every transfer asks for
// a multiple of the endpoint's packet size, so that no packet can overflow
// it; what a packet brings beyond the count asked for is kept for the next
// read. One thread reads at a time.
class BulkInReader
{
public:
    // Receives at most length bytes (a multiple of the packet size) into
    // dest within waitMs: the count received, 0 when nothing came, or one
    // of the failures below.
    using Transfer = std::function<int (uint8_t* dest, int length, int waitMs)>;
    static constexpr int transferFailed = -1;
    static constexpr int endpointStalled = -2;
    static constexpr int deviceGone = -3;

    // packetSize must be above 0.
    BulkInReader (int packetSize, Transfer transfer);

    // As UsbDriver::read: a unit of packets is what one transfer brought,
    // padded with zero packets; raw bytes are read to the count.
    UsbDriver::ReadResult read (void* dest, int count, UsbDriver::ReadMode mode, int waitMs,
                                const UsbDriver::StopRequest& stopRequested);

private:
    int receive (int wanted, int waitMs);
    int takeReceived (uint8_t* dest, int count);

    const int packetSize;
    const Transfer transfer;
    std::vector<uint8_t> received;
    size_t receivedTaken = 0;
};

// The driver of port kind 0: real hardware through libusb. Device objects
// are the Plovaras present, numbered in the order found, told apart by
// their descriptors before anything is opened (see UsbDeviceMatch): other
// devices, MIDI gear included, are never opened, claimed or detached from
// their kernel driver, nor is a device refused after it answered as no
// Plovara, until it is plugged in anew. The read pipe is the stream
// interface's bulk IN endpoint, the write pipe its bulk OUT endpoint; the
// kernel's driver is detached from that interface while the pipes are open,
// and every interface that lost its kernel driver gets it back when they
// close. A device that left the bus, and a stalled endpoint (whose halt is
// cleared), fail their transfers at once.
class LibUsbDriver : public UsbDriver
{
public:
    explicit LibUsbDriver (UsbPacing::Policy pacingPolicy = UsbPacing::Policy::device);
    ~LibUsbDriver() override;

    const UsbPacing& getPacing() const override { return pacing; }

    Handle openDeviceObject (int deviceNumber) override;
    Handle openReadPipe (int deviceNumber) override;
    Handle openWritePipe (int deviceNumber) override;
    void closeHandle (Handle handle) override;
    bool lastOpenWasDenied() const override { return openDenied; }

    uint32_t requestDriverVersion (Handle deviceObject) override;
    uint32_t requestIdentifier (Handle writePipe) override;
    uint32_t requestStringIndices (Handle writePipe) override;
    juce::MemoryBlock requestStringDescriptor (Handle writePipe, int stringIndex) override;

    ReadResult read (Handle readPipe, void* dest, int count, ReadMode mode, int waitMs,
                     const StopRequest& stopRequested) override;
    bool write (Handle writePipe, const void* bytes, int count) override;
    bool hasDeviceLeft (Handle pipe) override;
    bool refuseDevice (Handle pipe) override;

private:
    struct OpenDevice;
    enum class Kind { deviceObject, readPipe, writePipe };

    struct Entry
    {
        Kind kind;
        int deviceNumber;
        std::shared_ptr<OpenDevice> device;   // none for a device object
    };

    using DeviceObjectUse = std::function<void (libusb_device*, const UsbStreamInterface&)>;
    bool findDeviceObject (int deviceNumber, const DeviceObjectUse& use);
    std::shared_ptr<OpenDevice> openDevice (int deviceNumber);
    Handle openPipe (int deviceNumber, Kind kind);
    std::shared_ptr<OpenDevice> deviceOf (Handle handle, Kind kind);

    const UsbPacing pacing;
    libusb_context* context = nullptr;
    std::mutex lock;
    std::map<Handle, Entry> entries;
    Handle nextHandle = 1;
    std::atomic<bool> openDenied { false };

    // Bus number and address of the devices refused while they stay
    // plugged in; a device plugged in again gets a new address.
    std::mutex refusedLock;
    std::set<int> refused;
};
