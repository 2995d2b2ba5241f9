/*
 * Supplies the Win32 implementation of KernelDriverCalls and the Windows factory for the system
 * USB driver, which wraps these calls in a KernelUsbDriver. While a read or write blocks, the
 * calling thread is recorded per pipe in waitingThreads. This lets cancelPending, called from
 * another thread, cancel exactly that thread's synchronous I/O.
 */
#include "device/transport/KernelDriverCalls.h"

#include "device/transport/KernelUsbDriver.h"
#include "device/transport/SystemUsbDriver.h"

#include <windows.h>

#include <map>
#include <mutex>

namespace
{
// Win32's calls. A synchronous read or write waits in the thread that made
// it, and only CancelSynchronousIo on that thread ends it: each call notes
// its thread for the time it waits.
class Win32KernelDriverCalls : public KernelDriverCalls
{
public:
    NativeHandle open (const juce::String& name) override
    {
        // OPEN_EXISTING with no overlapped flag gives a handle whose ReadFile and WriteFile block
        // until done.
        const auto handle = CreateFileW (name.toWideCharPointer(), GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        // INVALID_HANDLE_VALUE becomes null, the interface's "none".
        return handle != INVALID_HANDLE_VALUE ? handle : nullptr;
    }

    void close (NativeHandle handle) override
    {
        CloseHandle (handle);
    }

    bool control (NativeHandle handle, uint32_t code, const void* input, uint32_t inputSize,
                  void* output, uint32_t outputSize, uint32_t& returned) override
    {
        DWORD count = 0;
        const bool done = DeviceIoControl (handle, code, const_cast<void*> (input), inputSize, output, outputSize,
                                           &count, nullptr) != 0;
        returned = count;
        return done;
    }

    int read (NativeHandle pipe, void* dest, int count) override
    {
        return whileWaiting (pipe, [&] (DWORD& moved) { return ReadFile (pipe, dest, (DWORD) count, &moved, nullptr); });
    }

    int write (NativeHandle pipe, const void* bytes, int count) override
    {
        return whileWaiting (pipe, [&] (DWORD& moved) { return WriteFile (pipe, bytes, (DWORD) count, &moved, nullptr); });
    }

    void cancelPending (NativeHandle pipe) override
    {
        std::lock_guard<std::mutex> guard (lock);
        const auto found = waitingThreads.find (pipe);

        if (found != waitingThreads.end())
            CancelSynchronousIo (found->second);
    }

    uint32_t lastError() override
    {
        return GetLastError();
    }

private:
    template <typename Call>
    int whileWaiting (NativeHandle pipe, Call call)
    {
        // The thread handle is opened with THREAD_TERMINATE access, which CancelSynchronousIo
        // requires.
        const auto thread = OpenThread (THREAD_TERMINATE, FALSE, GetCurrentThreadId());

        {
            std::lock_guard<std::mutex> guard (lock);
            waitingThreads[pipe] = thread;
        }

        DWORD moved = 0;
        const bool done = call (moved) != 0;
        // The error is saved at once and restored after the unlock and CloseHandle, which may
        // change it, so lastError reports the read or write itself.
        const auto error = GetLastError();

        {
            std::lock_guard<std::mutex> guard (lock);
            waitingThreads.erase (pipe);
        }

        if (thread != nullptr)
            CloseHandle (thread);

        SetLastError (error);
        // -1 on failure, and a cancelled call is a failure too.
        return done ? (int) moved : -1;
    }

    std::mutex lock;
    std::map<NativeHandle, HANDLE> waitingThreads;
};
}

std::unique_ptr<KernelDriverCalls> KernelDriverCalls::forThisSystem()
{
    return std::make_unique<Win32KernelDriverCalls>();
}

std::unique_ptr<UsbDriver> makeSystemUsbDriver()
{
    // The system driver built here is the kernel driver, speaking through the Win32 calls above.
    return std::make_unique<KernelUsbDriver> (KernelDriverCalls::forThisSystem());
}
