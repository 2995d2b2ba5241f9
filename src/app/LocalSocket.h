#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One end of a stream connection between programs on this machine, closed
// with the object. Every wait is bounded.
//
// A connection point is named by a path. On POSIX systems it is a Unix
// stream socket there. Windows programs listen on a TCP port of the
// loopback address that the system picks, and the file at the path holds
// its number.
class LocalSocket
{
public:
    enum class ReadResult
    {
        complete,   // exactly the bytes asked for
        nothing,    // no byte arrived within the wait
        failed      // the peer closed, or stalled in the middle when asked to stop
    };

    // Asked while a read waits in the middle: true ends the read.
    using StopRequest = std::function<bool()>;

    ~LocalSocket();

    // A connection to a listening socket; none when nobody listens there.
    static std::unique_ptr<LocalSocket> connectTo (const juce::String& path);

    // A listening socket at the path, replacing a stale socket (or port)
    // file there, never any other file; the file goes with the object.
    static std::unique_ptr<LocalSocket> listenAt (const juce::String& path);

    // The next connection, or none when none came within waitMs.
    std::unique_ptr<LocalSocket> accept (int waitMs);

    // Exactly count bytes: nothing when no byte came within waitMs, failed
    // when the peer closed, or when stopRequested said so while the peer
    // stalled in the middle.
    ReadResult readExactly (void* dest, size_t count, int waitMs, const StopRequest& stopRequested);

    // Up to count bytes, as soon as any are there; 0 when none came within
    // waitMs, -1 when the peer closed.
    int readSome (void* dest, size_t count, int waitMs);

    bool writeAll (const void* bytes, size_t count, int timeoutMs);

    // Makes every later read and write of either end fail.
    void shutdown();

private:
   #ifdef _WIN32
    using Descriptor = uintptr_t;   // a SOCKET
   #else
    using Descriptor = int;
   #endif

    explicit LocalSocket (Descriptor descriptor) : fd (descriptor) {}
    // events: POLLIN or POLLOUT.
    bool waitFor (short events, int waitMs) const;

    Descriptor fd;
    std::string listeningPath;
};
