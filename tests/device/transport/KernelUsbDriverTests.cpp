/*
 * Tests KernelUsbDriver on top of ScriptedDriverCalls, which plays the system-call layer and
 * shares a Script with the fixture through a shared_ptr. The Script's mutex guards the devices and
 * the call log, and its condition variable wakes blocked reads whenever the fixture delivers an
 * answer or pulls a device, or a read is cancelled. makeAccess wraps the driver in a
 * DirectUsbAccess and keeps a raw pointer for direct calls. The tests check object and pipe names,
 * the order of calls during open, zero results from failed requests, pipe traffic, and how stop
 * and a pulled device end reads.
 */
#include "device/DeviceTestSupport.h"

#include "device/transport/DirectUsbAccess.h"
#include "device/transport/KernelUsbDriver.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace
{
using TestSupport::Bytes;

// lastError reports these after a failed open, after a control or write on a pulled device, and
// after a cancelled or pulled read.
constexpr uint32_t errorFileNotFound = 2;
constexpr uint32_t errorOperationAborted = 995;
constexpr uint32_t errorDeviceNotConnected = 1167;

// Plays the kernel driver's side of the system calls: device objects by
// name, their pipes, the four requests, and synchronous reads that wait
// until the test delivers bytes, the read is cancelled or the device is
// pulled. Every call is written down.
class ScriptedDriverCalls : public KernelDriverCalls
{
public:
    struct Device
    {
        // The low 16 bits are the product id that open accepts; 0x1ea00203, used below, is another
        // product.
        uint32_t identifier = 0x1ea0010c;
        uint32_t driverVersion = 0x01020304;
        juce::String manufacturer { "Tavir" };
        juce::String product { "Plovara" };
        bool writePipeOpens = true;
        bool pulled = false;
        // Every byte written to the write pipe, appended in order.
        Bytes written;
        std::deque<Bytes> readAnswers;   // one per read, whatever it asks for
    };

    // Shared with the test after the driver has taken the calls.
    struct Script
    {
        // Guards everything in the Script as well as the calls object's own cancelled and error
        // fields, and the condition variable waits on it.
        std::mutex lock;
        std::condition_variable changed;
        // std::map keeps references stable, so the fixture's device() can hand one out after
        // inserting.
        std::map<int, Device> devices;   // by device number
        // One line per call, such as "open \\.\QWELD0" or "control 22000c P11 in 1 zero out 256".
        juce::StringArray log;
    };

    explicit ScriptedDriverCalls (std::shared_ptr<Script> playing) : script (std::move (playing)) {}

    // Accepts the object name of a device or any name under it, and the backslash in the prefix
    // keeps QWELD1 from matching the pipes of QWELD12. Pulled devices are skipped, and so is the
    // write pipe of a device whose writePipeOpens is false.
    NativeHandle open (const juce::String& name) override
    {
        std::lock_guard<std::mutex> guard (script->lock);
        script->log.add ("open " + name);

        for (auto& [number, device] : script->devices)
        {
            const auto object = KernelUsbDriver::deviceObjectName (number);
            const bool isPipe = name.startsWith (object + "\\");

            if (device.pulled || (name != object && ! isPipe)
                || (name == KernelUsbDriver::pipeName (number, 0x11) && ! device.writePipeOpens))
                continue;

            opened.push_back ({ number, name });
            // Handles are 1-based positions in opened, so the first open gets 1 and nullptr stays
            // free to mean failure.
            return reinterpret_cast<NativeHandle> (opened.size());
        }

        error = errorFileNotFound;
        return nullptr;
    }

    void close (NativeHandle handle) override
    {
        std::lock_guard<std::mutex> guard (script->lock);
        // Only logs: the opened entry stays, so a closed handle still maps to its name.
        script->log.add ("close " + opened[index (handle)].name);
    }

    bool control (NativeHandle handle, uint32_t code, const void* input, uint32_t inputSize,
                  void* output, uint32_t outputSize, uint32_t& returned) override
    {
        std::lock_guard<std::mutex> guard (script->lock);
        const auto& [number, name] = opened[index (handle)];
        auto& device = script->devices[number];
        // Logs the code in hex, the last part of the name, the input size with "zero" when every
        // input byte is zero, and the output size.
        script->log.add ("control " + juce::String::toHexString ((int) code) + " " + name.fromLastOccurrenceOf ("\\", false, false)
                         + " in " + juce::String ((int) inputSize) + (isZero (input, inputSize) ? " zero" : "")
                         + " out " + juce::String ((int) outputSize));

        if (device.pulled)
        {
            error = errorDeviceNotConnected;
            return false;
        }

        juce::MemoryBlock answer;
        const auto value = [&answer] (uint32_t v) { answer.append (&v, 4); };

        switch (code)
        {
            case KernelUsbDriver::identifierRequest:    value (device.identifier); break;
            case KernelUsbDriver::driverVersionRequest: value (device.driverVersion); break;
            case KernelUsbDriver::stringIndicesRequest: value (0x0102); break;
            case KernelUsbDriver::stringDescriptorRequest:
                // A one-byte input asks for the manufacturer, and any other input size asks for
                // the product.
                answer = DeviceDescriptor::makeStringDescriptor (inputSize == 1 ? device.manufacturer : device.product);
                break;
            // Unknown codes fail without setting error.
            default: return false;
        }

        // The copy is cut to the output size: a 4-byte value fills a 4-byte buffer, and the
        // 16-byte descriptor of "Plovara" fits in 256.
        returned = (uint32_t) juce::jmin ((size_t) outputSize, answer.getSize());
        std::memcpy (output, answer.getData(), returned);
        return true;
    }

    int read (NativeHandle pipe, void* dest, int count) override
    {
        std::unique_lock<std::mutex> guard (script->lock);
        const int number = opened[index (pipe)].number;
        auto& device = script->devices[number];
        // Clearing on entry drops a cancelPending made before this read, so only a cancel that
        // arrives while it waits ends it.
        cancelled = false;

        // Blocks with the lock released until a delivery, a pull or a cancel changes the script.
        script->changed.wait (guard, [&] { return device.pulled || cancelled || ! device.readAnswers.empty(); });

        if (device.pulled || cancelled)
        {
            error = device.pulled ? errorDeviceNotConnected : errorOperationAborted;
            return -1;
        }

        const auto answer = device.readAnswers.front();
        device.readAnswers.pop_front();
        // Each answer serves one read whole: a 10-byte answer to a 64-byte read returns 10, and a
        // longer answer loses whatever does not fit.
        const int got = juce::jmin (count, (int) answer.size());
        std::memcpy (dest, answer.data(), (size_t) got);
        return got;
    }

    int write (NativeHandle pipe, const void* bytes, int count) override
    {
        std::lock_guard<std::mutex> guard (script->lock);
        auto& device = script->devices[opened[index (pipe)].number];

        if (device.pulled)
        {
            error = errorDeviceNotConnected;
            return -1;
        }

        const auto* b = static_cast<const uint8_t*> (bytes);
        device.written.insert (device.written.end(), b, b + count);
        return count;
    }

    void cancelPending (NativeHandle) override
    {
        {
            std::lock_guard<std::mutex> guard (script->lock);
            cancelled = true;
        }
        // Notifies after releasing the lock; the flag is shared, so it ends whichever read is
        // waiting, on any pipe.
        script->changed.notify_all();
    }

    uint32_t lastError() override { return error; }

private:
    struct Opened
    {
        int number;
        juce::String name;
    };

    // Undoes the 1-based handle, so handle 1 is opened[0].
    static size_t index (NativeHandle handle) { return reinterpret_cast<size_t> (handle) - 1; }

    // An empty input counts as zero, since std::all_of is true over no bytes.
    static bool isZero (const void* bytes, uint32_t size)
    {
        const auto* b = static_cast<const uint8_t*> (bytes);
        return std::all_of (b, b + size, [] (uint8_t x) { return x == 0; });
    }

    std::shared_ptr<Script> script;
    std::vector<Opened> opened;
    bool cancelled = false;
    uint32_t error = 0;
};

struct KernelDriverFixture : ::testing::Test
{
    std::shared_ptr<ScriptedDriverCalls::Script> script = std::make_shared<ScriptedDriverCalls::Script>();
    KernelUsbDriver* driver = nullptr;
    std::unique_ptr<DirectUsbAccess> access;

    // Each call builds a new driver and access on the same script, and driver stays valid while
    // access owns the KernelUsbDriver.
    void makeAccess()
    {
        auto kernelDriver = std::make_unique<KernelUsbDriver> (std::make_unique<ScriptedDriverCalls> (script));
        driver = kernelDriver.get();
        access = std::make_unique<DirectUsbAccess> (std::move (kernelDriver));
    }

    // Creates the device with the defaults of Device when the number is new, which is how device
    // (5) on its own adds one.
    ScriptedDriverCalls::Device& device (int number)
    {
        std::lock_guard<std::mutex> guard (script->lock);
        return script->devices[number];
    }

    void deliver (int number, const Bytes& answer)
    {
        {
            std::lock_guard<std::mutex> guard (script->lock);
            script->devices[number].readAnswers.push_back (answer);
        }
        // Wakes reads blocked in ScriptedDriverCalls::read.
        script->changed.notify_all();
    }

    // Returns the log and clears it, so the next take holds only later calls.
    juce::StringArray takeLog()
    {
        std::lock_guard<std::mutex> guard (script->lock);
        const auto log = script->log;
        script->log.clear();
        return log;
    }

    void pull (int number)
    {
        {
            std::lock_guard<std::mutex> guard (script->lock);
            script->devices[number].pulled = true;
        }
        script->changed.notify_all();
    }
};
}

TEST (KernelUsbDriver, NamesTheDriversObjectsAndPipes)
{
    EXPECT_EQ (KernelUsbDriver::deviceObjectName (0), "\\\\.\\QWELD0");
    // The C++ escapes give names of the form \\.\QWELD12, and pipes add \P and the pipe number.
    EXPECT_EQ (KernelUsbDriver::deviceObjectName (12), "\\\\.\\QWELD12");
    EXPECT_EQ (KernelUsbDriver::pipeName (3, KernelUsbDriver::readPipeNumber), "\\\\.\\QWELD3\\P91");
    EXPECT_EQ (KernelUsbDriver::pipeName (3, KernelUsbDriver::writePipeNumber), "\\\\.\\QWELD3\\P11");
}

TEST_F (KernelDriverFixture, OpeningFindsTheObjectsAndAsksTheDriverItsFourRequests)
{
    device (2).identifier = 0x1ea00203;   // another product of the maker
    device (5);
    makeAccess();

    ASSERT_EQ (access->open(), UsbAccess::opened);

    const auto log = takeLog();
    // Enumeration tries every number from 0 and closes what it found.
    EXPECT_EQ (log[0], "open \\\\.\\QWELD0");
    // Enumeration tries 0 to 127 and no further.
    EXPECT_TRUE (log.contains ("open \\\\.\\QWELD127"));
    EXPECT_FALSE (log.contains ("open \\\\.\\QWELD128"));
    EXPECT_TRUE (log.contains ("close \\\\.\\QWELD5"));

    // The driver version of the first object, then per device its pipes and
    // the string indices, both strings and the identifier on the write pipe.
    const juce::StringArray requests {
        "control 220018 QWELD2 in 4 zero out 4",
        "open \\\\.\\QWELD2\\P91", "open \\\\.\\QWELD2\\P11",
        "control 22001c P11 in 4 zero out 4",
        "control 22000c P11 in 1 zero out 256",
        "control 22000c P11 in 2 zero out 256",
        "control 220014 P11 in 4 zero out 4",
        "close \\\\.\\QWELD2\\P11", "close \\\\.\\QWELD2\\P91",
        "open \\\\.\\QWELD5\\P91", "open \\\\.\\QWELD5\\P11"
    };
    // The sequence starts at the driver-version request on device 2, the first object present.
    const int first = log.indexOf (requests[0]);
    ASSERT_GE (first, 0) << log.joinIntoString ("\n");
    juce::StringArray seen;
    for (int i = first; i < log.size() && seen.size() < requests.size(); ++i)
        if (! log[i].startsWith ("close \\\\.\\QWELD2") || log[i].contains ("\\P"))
            seen.add (log[i]);
    EXPECT_EQ (seen, requests) << log.joinIntoString ("\n");

    // The identifier request tells the Plovara on the open write pipe.
    EXPECT_TRUE (access->isDeviceConnected());
    EXPECT_EQ (access->open(), UsbAccess::alreadyOpen);
}

TEST_F (KernelDriverFixture, WhatOpeningReportsWithoutAPlovara)
{
    makeAccess();
    EXPECT_EQ (access->open(), UsbAccess::deviceNotFound);   // no object at all

    device (1).identifier = 0x1ea00203;
    // Device 1 answers, but with another product's identifier.
    EXPECT_EQ (access->open(), UsbAccess::deviceNotFound);   // none with the product id

    device (4).writePipeOpens = false;
    // Device 4 is a Plovara whose write pipe does not open.
    EXPECT_EQ (access->open(), UsbAccess::failedToOpenPipe);
    EXPECT_FALSE (access->isOpen());
}

TEST_F (KernelDriverFixture, RequestsThatFailCountAsZero)
{
    device (0);
    makeAccess();
    // Calls the driver directly, without open, to see what each request returns.
    const auto object = driver->openDeviceObject (0);
    const auto pipe = driver->openWritePipe (0);

    EXPECT_EQ (driver->requestDriverVersion (object), 0x01020304u);
    // Index 2 goes out as a two-byte input, which the script answers with the product.
    EXPECT_EQ (driver->requestStringDescriptor (pipe, 2), DeviceDescriptor::makeStringDescriptor ("Plovara"));

    pull (0);
    // Once the device is pulled, every control fails, and each request turns that into 0 or an
    // empty block; an invalid handle does the same.
    EXPECT_EQ (driver->requestDriverVersion (object), 0u);
    EXPECT_EQ (driver->requestIdentifier (pipe), 0u);
    EXPECT_EQ (driver->requestStringIndices (pipe), 0u);
    EXPECT_EQ (driver->requestStringDescriptor (pipe, 1).getSize(), 0u);
    EXPECT_EQ (driver->requestIdentifier (UsbDriver::invalidHandle), 0u);
}

TEST_F (KernelDriverFixture, ThePipesCarryTheBytesAndOnlyWholeReadsCount)
{
    device (0);
    makeAccess();
    ASSERT_EQ (access->open(), UsbAccess::opened);

    const Bytes request { 0x19, 0xf0, 0x43, 0x10 };
    ASSERT_TRUE (access->writeBytes (request.data(), (int) request.size()));
    EXPECT_EQ (device (0).written, request);

    // A short read does not count; the next whole one does.
    deliver (0, Bytes (10, 0x55));
    deliver (0, Bytes (64, 0x66));
    Bytes unit (64, 0);
    // The 10-byte answer is used up by this read and fails it, and the 64-byte one is left for the
    // next read.
    EXPECT_FALSE (access->readBytes (unit.data(), 64));
    EXPECT_TRUE (access->readBytes (unit.data(), 64));
    EXPECT_EQ (unit, Bytes (64, 0x66));
}

TEST_F (KernelDriverFixture, AReplyComesThroughTheReadPipe)
{
    device (0);
    makeAccess();
    ASSERT_EQ (access->open(), UsbAccess::opened);

    // The effect data of channel 3, as one 64-byte unit of packets.
    access->expectReply (SysExCommand::effectData, 2, nullptr);
    deliver (0, DeviceTestSupport::unitsOf ({ 0xf0, 0x42, 0x33, 0x7f, 0x45, 0x03, 0x05, 0x7f, 0xf7 }));

    const auto reply = access->waitForMessage();
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->messageId, SysExCommand::effectData);
    EXPECT_EQ (reply->channel, 3);
}

TEST_F (KernelDriverFixture, StopEndsAReaderBlockedInTheDriverAndAPulledDeviceFails)
{
    device (0);
    makeAccess();
    ASSERT_EQ (access->open(), UsbAccess::opened);

    // The read waits in the driver with nothing to come: stop, which waits
    // for the reader to end, returns only because it cancels the read.
    access->listen (1);
    access->stop();

    access->listen (1);
    // With the device pulled, the script's read fails with errorDeviceNotConnected, and the wait
    // gives no message.
    pull (0);
    access->setTimeout (300);
    EXPECT_EQ (access->waitForMessage(), nullptr);
    Bytes bytes (4, 0);
    EXPECT_FALSE (access->writeBytes (bytes.data(), 4));
    EXPECT_FALSE (access->isDeviceConnected());
    access->stop();
    access->close();
    // open skips pulled devices, so after close none is found.
    EXPECT_EQ (access->open(), UsbAccess::deviceNotFound);
}
