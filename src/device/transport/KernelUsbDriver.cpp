/*
 * Implements UsbDriver over the kernel driver's named objects and pipes. System handles are kept
 * in a map behind small integer handles, and control requests return 4-byte little-endian values.
 * Every read and write runs under a Watchdog thread that can cancel it through
 * KernelDriverCalls::cancelPending. A reader's stop request, asked every waitMs, is what lets a
 * blocking read end without data; writes are cut off after writeTimeoutMs.
 */
#include "device/transport/KernelUsbDriver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <thread>

// Cancels the reads and writes that wait too long. Each waiting call is
// looked at every waitMs of its own; one whose shouldCancel says so is
// cancelled, again at every look until it returns (a cancel that came just
// before the call began waiting finds nothing to cancel).
class KernelUsbDriver::Watchdog
{
public:
    // The thread starts in the constructor; it is declared last so that calls, the lock and the
    // list exist before it runs.
    explicit Watchdog (KernelDriverCalls& systemCalls)
        : calls (systemCalls), thread ([this] { run(); })
    {
    }

    // Setting ending wakes run even when the list is empty. After the join no look is in progress,
    // so the driver can go on to close its handles.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            ending = true;
        }
        changed.notify_all();
        thread.join();
    }

    // Runs call, a read or write waiting on pipe. cancelled tells whether it
    // was cancelled.
    int guard (KernelDriverCalls::NativeHandle pipe, int waitMs, const std::function<bool()>& shouldCancel,
               const std::function<int()>& call, bool& cancelled)
    {
        // watched lives on the caller's stack. It is removed under the lock before guard returns,
        // and run touches it only under that lock, so run never sees it after it is gone. A waitMs
        // below 1 counts as 1 ms.
        Watched watched { pipe, std::chrono::milliseconds (std::max (1, waitMs)), shouldCancel, {}, false };
        watched.nextLook = Clock::now() + watched.period;

        {
            std::lock_guard<std::mutex> guard (lock);
            watchedCalls.push_back (&watched);
        }
        changed.notify_all();

        const int result = call();

        std::lock_guard<std::mutex> guard (lock);
        watchedCalls.remove (&watched);
        cancelled = watched.cancelled;
        return result;
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Watched
    {
        KernelDriverCalls::NativeHandle pipe;
        Clock::duration period;
        std::function<bool()> shouldCancel;
        Clock::time_point nextLook;
        bool cancelled;
    };

    void run()
    {
        std::unique_lock<std::mutex> guard (lock);

        while (! ending)
        {
            // With nothing watched, run sleeps until guard adds a call or the destructor ends it.
            if (watchedCalls.empty())
            {
                changed.wait (guard);
                continue;
            }

            auto firstLook = watchedCalls.front()->nextLook;
            for (auto* watched : watchedCalls)
                firstLook = std::min (firstLook, watched->nextLook);

            // A change, such as a call added or the driver ending, recomputes the earliest look;
            // only a real time-out goes on to look.
            if (changed.wait_until (guard, firstLook) == std::cv_status::no_timeout)
                continue;

            const auto now = Clock::now();

            for (auto* watched : watchedCalls)
            {
                if (watched->nextLook > now)
                    continue;

                // shouldCancel runs on this thread, under the lock. Example: with waitMs 100 and a
                // stop request that turns true after 250 ms, the looks at 100 and 200 ms say no
                // and the look at 300 ms cancels the read.
                if (watched->shouldCancel())
                {
                    watched->cancelled = true;
                    calls.cancelPending (watched->pipe);
                }

                // The next look is a whole period after this one, so a cancelled call that still
                // waits is cancelled again.
                watched->nextLook = now + watched->period;
            }
        }
    }

    KernelDriverCalls& calls;
    std::mutex lock;
    std::condition_variable changed;
    std::list<Watched*> watchedCalls;
    bool ending = false;
    std::thread thread;
};

KernelUsbDriver::KernelUsbDriver (std::unique_ptr<KernelDriverCalls> systemCalls)
    : calls (std::move (systemCalls)),
      watchdog (std::make_unique<Watchdog> (*calls))
{
}

KernelUsbDriver::~KernelUsbDriver()
{
    // The watchdog's thread is joined before the handles close, so no cancelPending reaches a
    // closed handle.
    watchdog.reset();

    for (const auto& [handle, native] : handles)
        calls->close (native);
}

juce::String KernelUsbDriver::deviceObjectName (int deviceNumber)
{
    return "\\\\.\\QWELD" + juce::String (deviceNumber);
}

juce::String KernelUsbDriver::pipeName (int deviceNumber, int pipeNumber)
{
    // The pipe number becomes two upper-case hex digits: device 3 and pipe 0x91 give
    // \\.\QWELD3\P91.
    return deviceObjectName (deviceNumber) + "\\P" + juce::String::toHexString (pipeNumber).toUpperCase().paddedLeft ('0', 2);
}

UsbDriver::Handle KernelUsbDriver::openNamed (const juce::String& name)
{
    const auto native = calls->open (name);

    if (native == nullptr)
        return invalidHandle;

    std::lock_guard<std::mutex> guard (lock);
    // Handles count up from 1 and are not reused, so a stale handle never finds another handle's
    // native one.
    handles[nextHandle] = native;
    return nextHandle++;
}

UsbDriver::Handle KernelUsbDriver::openDeviceObject (int deviceNumber)
{
    return openNamed (deviceObjectName (deviceNumber));
}

UsbDriver::Handle KernelUsbDriver::openReadPipe (int deviceNumber)
{
    return openNamed (pipeName (deviceNumber, readPipeNumber));
}

UsbDriver::Handle KernelUsbDriver::openWritePipe (int deviceNumber)
{
    return openNamed (pipeName (deviceNumber, writePipeNumber));
}

void KernelUsbDriver::closeHandle (Handle handle)
{
    KernelDriverCalls::NativeHandle native = nullptr;

    {
        // The native handle is closed outside the lock, so a slow close does not hold up other
        // lookups.
        std::lock_guard<std::mutex> guard (lock);
        const auto found = handles.find (handle);

        if (found == handles.end())
            return;

        native = found->second;
        handles.erase (found);
    }

    calls->close (native);
}

KernelDriverCalls::NativeHandle KernelUsbDriver::nativeOf (Handle handle)
{
    std::lock_guard<std::mutex> guard (lock);
    const auto found = handles.find (handle);
    return found != handles.end() ? found->second : nullptr;
}

uint32_t KernelUsbDriver::requestValue (Handle handle, uint32_t code, uint32_t input)
{
    const auto native = nativeOf (handle);
    // The input is the 4 bytes of input, lowest first.
    uint8_t in[4] = { (uint8_t) input, (uint8_t) (input >> 8), (uint8_t) (input >> 16), (uint8_t) (input >> 24) };
    uint8_t out[4] = {};
    uint32_t returned = 0;

    // A failed request, a closed handle or an answer shorter than 4 bytes gives 0, the same as an
    // answer of 0.
    if (native == nullptr || ! calls->control (native, code, in, sizeof (in), out, sizeof (out), returned)
        || returned < sizeof (out))
        return 0;

    // The driver answers in the byte order of the processor, little-endian.
    return (uint32_t) out[0] | ((uint32_t) out[1] << 8) | ((uint32_t) out[2] << 16) | ((uint32_t) out[3] << 24);
}

uint32_t KernelUsbDriver::requestDriverVersion (Handle deviceObject)
{
    return requestValue (deviceObject, driverVersionRequest, 0);
}

uint32_t KernelUsbDriver::requestIdentifier (Handle writePipe)
{
    return requestValue (writePipe, identifierRequest, 0);
}

uint32_t KernelUsbDriver::requestStringIndices (Handle writePipe)
{
    return requestValue (writePipe, stringIndicesRequest, 0);
}

juce::MemoryBlock KernelUsbDriver::requestStringDescriptor (Handle writePipe, int stringIndex)
{
    const auto native = nativeOf (writePipe);

    // The request's input is a zero-filled block as long as the string index.
    juce::MemoryBlock input ((size_t) juce::jmax (0, stringIndex), true);
    juce::MemoryBlock descriptor ((size_t) stringDescriptorBytes, true);
    uint32_t returned = 0;

    if (native == nullptr
        || ! calls->control (native, stringDescriptorRequest, input.getData(), (uint32_t) input.getSize(),
                             descriptor.getData(), (uint32_t) descriptor.getSize(), returned))
        return {};

    // The descriptor is cut to what the driver returned, at most 256 bytes; a failed request gives
    // an empty block.
    descriptor.setSize (juce::jmin ((size_t) returned, descriptor.getSize()));
    return descriptor;
}

// The mode is not used: every read asks for the whole count.
UsbDriver::ReadResult KernelUsbDriver::read (Handle readPipe, void* dest, int count, ReadMode, int waitMs,
                                             const StopRequest& stopRequested)
{
    const auto native = nativeOf (readPipe);

    if (native == nullptr)
        return ReadResult::failed;

    bool cancelled = false;
    // The stop request is asked every waitMs while the read waits; when it says yes, the read is
    // cancelled and returns -1.
    const int got = watchdog->guard (native, waitMs, stopRequested, [&] { return calls->read (native, dest, count); },
                                     cancelled);

    // A full read counts even if a cancel came too late to stop it.
    if (got == count)
        return ReadResult::complete;

    // Stopped while it waited for data.
    if (cancelled)
        return ReadResult::nothing;

    if (got < 0)
    {
        DBG ("ReadFile error: " << (int) calls->lastError());
        return ReadResult::failed;
    }

    // A short read does not count; what it brought is dropped.
    return ReadResult::nothing;
}

bool KernelUsbDriver::write (Handle writePipe, const void* bytes, int count)
{
    const auto native = nativeOf (writePipe);

    if (native == nullptr)
        return false;

    bool cancelled = false;
    // The cancel check always says yes, so the first look, writeTimeoutMs after the write began,
    // cancels a write that still waits. A write that moves fewer than count bytes is false.
    return watchdog->guard (native, writeTimeoutMs, [] { return true; },
                            [&] { return calls->write (native, bytes, count); }, cancelled) == count;
}
