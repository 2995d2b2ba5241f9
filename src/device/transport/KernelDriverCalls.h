#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// The system calls through which the Plovara's kernel driver is reached on
// Windows, and nothing more: opening its objects and pipes by name, its
// control requests, and synchronous reads and writes. The real ones are
// Win32's (CreateFileW, DeviceIoControl, ReadFile, WriteFile); tests put a
// double in their place that plays the driver's answers.
class KernelDriverCalls
{
public:
    // A handle of the system; null is none.
    using NativeHandle = void*;

    virtual ~KernelDriverCalls() = default;

    // Opens an object or pipe for reading and writing, sharing both, only
    // when it exists, with no flags: none when it does not exist or is in
    // use.
    virtual NativeHandle open (const juce::String& name) = 0;
    virtual void close (NativeHandle handle) = 0;

    // A control request: false when it failed; returned is the number of
    // bytes put into output.
    virtual bool control (NativeHandle handle, uint32_t code, const void* input, uint32_t inputSize,
                          void* output, uint32_t outputSize, uint32_t& returned) = 0;

    // Synchronous reads and writes: they return when the driver is done
    // with them, with the byte count moved, or -1 when they failed (a
    // cancelled one among them).
    virtual int read (NativeHandle pipe, void* dest, int count) = 0;
    virtual int write (NativeHandle pipe, const void* bytes, int count) = 0;

    // Ends the read or write that waits on the pipe, whichever thread waits
    // in it. Does nothing when none waits.
    virtual void cancelPending (NativeHandle pipe) = 0;

    // The system's error code of the last failed call on this thread.
    virtual uint32_t lastError() = 0;

    // The real calls; Windows only.
    static std::unique_ptr<KernelDriverCalls> forThisSystem();
};
