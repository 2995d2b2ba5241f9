/*
 * Windows form of LocalSocket, using TCP on the loopback address. listenAt binds a port the system
 * chooses and writes it to a port file at the path, connectTo reads that file back, and the
 * destructor deletes the file. Sockets are made non-blocking after connecting or accepting, so
 * each read, write and accept waits through WSAPoll and stays bounded.
 */
#include "app/LocalSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace
{
// What the port file of a connection point holds: this line and the port.
const juce::String portFileHeader { "plovara-local-socket" };

// Windows Sockets are started once for the process and stay started.
bool startSockets()
{
    // The function-local static runs WSAStartup once, on first use, and later calls reuse its
    // result.
    static const bool started = []
    {
        WSADATA data;
        return WSAStartup (MAKEWORD (2, 2), &data) == 0;
    }();
    return started;
}

SOCKET newSocket()
{
    if (! startSockets())
        return INVALID_SOCKET;

    // Not inherited by programs this one starts.
    return WSASocketW (AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

sockaddr_in loopbackAddress (int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets bind pick a free port.
    address.sin_port = htons ((u_short) port);
    return address;
}

// The port written in the file at path, or 0 when it holds none.
int portIn (const juce::File& file)
{
    // A port file is a few short lines, so anything over 256 bytes is taken as some other file.
    // For a file holding the header line and then 50123, the result is 50123; a missing second
    // line reads as 0.
    if (! file.existsAsFile() || file.getSize() > 256)
        return 0;

    const auto lines = juce::StringArray::fromLines (file.loadFileAsString());
    const int port = lines[1].trim().getIntValue();
    return lines[0] == portFileHeader && port > 0 && port < 65536 ? port : 0;
}

// Packets are small and a reply waits for each: no delay for gathering
// them. Every wait is a poll, and no call blocks after it.
void configure (SOCKET socket)
{
    BOOL noDelay = TRUE;
    ::setsockopt (socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*> (&noDelay), sizeof (noDelay));
    u_long nonBlocking = 1;
    ::ioctlsocket (socket, FIONBIO, &nonBlocking);
}

juce::File fileAt (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
}

LocalSocket::~LocalSocket()
{
    if (fd != (Descriptor) INVALID_SOCKET)
        ::closesocket ((SOCKET) fd);

    if (! listeningPath.empty())
        juce::File (juce::String::fromUTF8 (listeningPath.c_str())).deleteFile();
}

std::unique_ptr<LocalSocket> LocalSocket::connectTo (const juce::String& path)
{
    const int port = path.isEmpty() ? 0 : portIn (fileAt (path));
    const auto descriptor = port > 0 ? newSocket() : INVALID_SOCKET;

    if (descriptor == INVALID_SOCKET)
        return nullptr;

    std::unique_ptr<LocalSocket> socket (new LocalSocket ((Descriptor) descriptor));
    const auto address = loopbackAddress (port);

    // The socket is still blocking here, so connect waits for the answer, and configure follows
    // only on success.
    if (::connect (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
        return nullptr;

    configure (descriptor);
    return socket;
}

std::unique_ptr<LocalSocket> LocalSocket::listenAt (const juce::String& path)
{
    const auto file = path.isEmpty() ? juce::File() : fileAt (path);

    // Only a port file left behind is replaced, never any other file.
    if (file == juce::File() || (file.exists() && portIn (file) == 0))
        return nullptr;

    const auto descriptor = newSocket();

    if (descriptor == INVALID_SOCKET)
        return nullptr;

    std::unique_ptr<LocalSocket> socket (new LocalSocket ((Descriptor) descriptor));

    // No other program may take over the port while this one listens.
    BOOL exclusive = TRUE;
    ::setsockopt (descriptor, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*> (&exclusive), sizeof (exclusive));

    auto address = loopbackAddress (0);
    // After binding to port 0, getsockname fills in the port the system chose, which the port file
    // then records.
    int length = sizeof (address);

    if (::bind (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (descriptor, 4) != 0
        || ::getsockname (descriptor, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        return nullptr;

    if (! file.replaceWithText (portFileHeader + "\n" + juce::String (ntohs (address.sin_port)) + "\n"))
        return nullptr;

    // The path is recorded only once the port file is written, so the destructor deletes only a
    // file this socket wrote.
    socket->listeningPath = file.getFullPathName().toStdString();
    return socket;
}

bool LocalSocket::waitFor (short events, int waitMs) const
{
    WSAPOLLFD entry {};
    entry.fd = (SOCKET) fd;
    entry.events = events;
    // A time-out (0) and an error (SOCKET_ERROR) both count as not ready.
    return ::WSAPoll (&entry, 1, waitMs) > 0;
}

std::unique_ptr<LocalSocket> LocalSocket::accept (int waitMs)
{
    if (! waitFor (POLLIN, waitMs))
        return nullptr;

    const auto client = ::accept ((SOCKET) fd, nullptr, nullptr);

    if (client == INVALID_SOCKET)
        return nullptr;

    configure (client);
    return std::unique_ptr<LocalSocket> (new LocalSocket ((Descriptor) client));
}

int LocalSocket::readSome (void* dest, size_t count, int waitMs)
{
    if (! waitFor (POLLIN, waitMs))
        return 0;

    // recv and send take an int length, so each call asks for at most 1 << 30 bytes (1 GiB); a 3
    // GiB write takes at least three calls.
    const auto got = ::recv ((SOCKET) fd, static_cast<char*> (dest), (int) std::min (count, (size_t) (1 << 30)), 0);
    return got > 0 ? (int) got : -1;
}

bool LocalSocket::writeAll (const void* bytes, size_t count, int timeoutMs)
{
    const auto* data = static_cast<const char*> (bytes);

    for (size_t sent = 0; sent < count;)
    {
        if (! waitFor (POLLOUT, timeoutMs))
            return false;

        const auto n = ::send ((SOCKET) fd, data + sent, (int) std::min (count - sent, (size_t) (1 << 30)), 0);

        // The socket is non-blocking, so a send that would block goes back to WSAPoll instead of
        // failing.
        if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK)
            continue;

        if (n <= 0)
            return false;

        sent += (size_t) n;
    }

    return true;
}

void LocalSocket::shutdown()
{
    ::shutdown ((SOCKET) fd, SD_BOTH);
}
