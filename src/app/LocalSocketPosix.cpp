/*
 * Unix stream socket form of LocalSocket. listenAt binds a socket file at the path, and the
 * destructor removes it. Each read, write and accept first polls with a bounded wait, so no call
 * blocks past its time-out.
 */
#include "app/LocalSocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
bool makeAddress (const juce::String& path, sockaddr_un& address)
{
    std::memset (&address, 0, sizeof (address));
    address.sun_family = AF_UNIX;
    const auto* utf8 = path.toRawUTF8();

    // A path whose UTF-8 length reaches the size of sun_path is refused, because the terminating
    // zero must fit. The memset above has already zeroed the rest.
    if (path.isEmpty() || std::strlen (utf8) >= sizeof (address.sun_path))
        return false;

    std::strncpy (address.sun_path, utf8, sizeof (address.sun_path) - 1);
    return true;
}

int newSocket()
{
    return ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}
}

LocalSocket::~LocalSocket()
{
    if (fd >= 0)
        ::close (fd);

    if (! listeningPath.empty())
        ::unlink (listeningPath.c_str());
}

std::unique_ptr<LocalSocket> LocalSocket::connectTo (const juce::String& path)
{
    sockaddr_un address;
    const int descriptor = makeAddress (path, address) ? newSocket() : -1;

    if (descriptor < 0)
        return nullptr;

    // Owning the descriptor before connect means it is closed when connect fails and nullptr is
    // returned.
    std::unique_ptr<LocalSocket> socket (new LocalSocket (descriptor));

    if (::connect (descriptor, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        return nullptr;

    return socket;
}

std::unique_ptr<LocalSocket> LocalSocket::listenAt (const juce::String& path)
{
    sockaddr_un address;
    const int descriptor = makeAddress (path, address) ? newSocket() : -1;

    if (descriptor < 0)
        return nullptr;

    std::unique_ptr<LocalSocket> socket (new LocalSocket (descriptor));

    // Only a socket of this user left behind is replaced, never any other
    // file.
    struct stat info;
    if (::lstat (address.sun_path, &info) == 0)
    {
        if (! S_ISSOCK (info.st_mode) || info.st_uid != ::getuid())
            return nullptr;
        ::unlink (address.sun_path);
    }

    // Only this user may connect.
    const auto oldMask = ::umask (0077);
    const bool bound = ::bind (descriptor, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    ::umask (oldMask);

    if (! bound)
        return nullptr;

    // This is set right after bind, so the destructor unlinks the socket file even when listen
    // then fails.
    socket->listeningPath = address.sun_path;
    // Up to 4 pending connections may wait in the queue.
    return ::listen (descriptor, 4) == 0 ? std::move (socket) : nullptr;
}

bool LocalSocket::waitFor (short events, int waitMs) const
{
    pollfd entry { fd, events, 0 };

    for (;;)
    {
        const int result = ::poll (&entry, 1, waitMs);

        // An interrupted poll is retried with the full waitMs again.
        if (result < 0 && errno == EINTR)
            continue;

        return result > 0;
    }
}

std::unique_ptr<LocalSocket> LocalSocket::accept (int waitMs)
{
    if (! waitFor (POLLIN, waitMs))
        return nullptr;

    const int client = ::accept4 (fd, nullptr, nullptr, SOCK_CLOEXEC);
    return client >= 0 ? std::unique_ptr<LocalSocket> (new LocalSocket (client)) : nullptr;
}

int LocalSocket::readSome (void* dest, size_t count, int waitMs)
{
    if (! waitFor (POLLIN, waitMs))
        return 0;

    for (;;)
    {
        const auto got = ::recv (fd, dest, count, 0);

        if (got < 0 && errno == EINTR)
            continue;

        // Zero from recv means the peer closed, and it is reported as -1 like any other error.
        return got > 0 ? (int) got : -1;
    }
}

bool LocalSocket::writeAll (const void* bytes, size_t count, int timeoutMs)
{
    const auto* data = static_cast<const uint8_t*> (bytes);

    for (size_t sent = 0; sent < count;)
    {
        if (! waitFor (POLLOUT, timeoutMs))
            return false;

        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE signal. MSG_DONTWAIT
        // keeps send from blocking after poll said the socket is writable; EAGAIN goes back to
        // poll.
        const auto n = ::send (fd, data + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);

        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;

        if (n <= 0)
            return false;

        sent += (size_t) n;
    }

    return true;
}

void LocalSocket::shutdown()
{
    ::shutdown (fd, SHUT_RDWR);
}
