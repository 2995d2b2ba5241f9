#pragma once

#include "device/transport/KernelDriverCalls.h"
#include "device/transport/UsbDriver.h"

#include <map>
#include <memory>
#include <mutex>

// The driver of port kind 0 on Windows: the Plovara's own kernel driver.
// Device objects are "\\.\QWELD<n>" with a decimal device number; the read
// pipe of one is "<object>\P91", the write pipe "<object>\P11". Four control
// requests, each with a 4-byte answer that counts as 0 when the request
// fails, tell the driver version (of an object), and the identifier and the
// string indices and strings of the device (of its write pipe). Reads and
// writes are synchronous and count only when they move exactly the bytes
// asked for.
//
// A synchronous read returns only when data comes. While a read or a write
// waits, a watchdog thread asks the caller's stop request every waitMs and
// cancels the call when it says so, so that a reader stops without data; a
// write that waits longer than writeTimeoutMs is cancelled and fails.
class KernelUsbDriver : public UsbDriver
{
public:
    static constexpr uint32_t identifierRequest = 0x220014;
    static constexpr uint32_t driverVersionRequest = 0x220018;
    static constexpr uint32_t stringIndicesRequest = 0x22001C;
    static constexpr uint32_t stringDescriptorRequest = 0x22000C;
    static constexpr int stringDescriptorBytes = 256;
    static constexpr int readPipeNumber = 0x91;
    static constexpr int writePipeNumber = 0x11;
    static constexpr int writeTimeoutMs = 5000;

    explicit KernelUsbDriver (std::unique_ptr<KernelDriverCalls> systemCalls);
    ~KernelUsbDriver() override;

    static juce::String deviceObjectName (int deviceNumber);
    static juce::String pipeName (int deviceNumber, int pipeNumber);

    // The installed driver is met with the fixed pauses it was written for:
    // after open, after starting the reader, before a wait and after an
    // item write.
    const UsbPacing& getPacing() const override { return pacing; }

    Handle openDeviceObject (int deviceNumber) override;
    Handle openReadPipe (int deviceNumber) override;
    Handle openWritePipe (int deviceNumber) override;
    void closeHandle (Handle handle) override;

    uint32_t requestDriverVersion (Handle deviceObject) override;
    uint32_t requestIdentifier (Handle writePipe) override;
    uint32_t requestStringIndices (Handle writePipe) override;
    juce::MemoryBlock requestStringDescriptor (Handle writePipe, int stringIndex) override;

    ReadResult read (Handle readPipe, void* dest, int count, ReadMode mode, int waitMs,
                     const StopRequest& stopRequested) override;
    bool write (Handle writePipe, const void* bytes, int count) override;

private:
    class Watchdog;

    Handle openNamed (const juce::String& name);
    KernelDriverCalls::NativeHandle nativeOf (Handle handle);
    uint32_t requestValue (Handle handle, uint32_t code, uint32_t input);

    const UsbPacing pacing { UsbPacing::Policy::fixedPolling };
    std::unique_ptr<KernelDriverCalls> calls;
    std::unique_ptr<Watchdog> watchdog;

    std::mutex lock;
    std::map<Handle, KernelDriverCalls::NativeHandle> handles;
    Handle nextHandle = 1;
};
