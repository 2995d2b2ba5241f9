/*
 * A later launch connects to the running instance's socket, sends a length-prefixed message with
 * its working folder and command line, and waits for a one-byte acknowledgement. The running
 * instance accepts connections on its own thread in listenLoop. serveConnection decodes each
 * message, passes it to the handler on that thread and then acknowledges it. stopListening ends
 * the loop through the shared atomic flag and joins the thread before closing the socket.
 */
#include "app/SingleInstance.h"

#ifndef _WIN32
 #include <unistd.h>
#endif

namespace
{
constexpr int pollIntervalMs = 100;
constexpr uint32_t maxCommandLineBytes = 64 * 1024;
constexpr int handOverTimeoutMs = 2000;

// What a later launch sends: the length of the rest (32 bits, little-endian),
// its working folder, a zero byte and its command line, in UTF-8.
std::string handOverMessage (const juce::String& commandLine)
{
    auto text = juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString();
    text.push_back ('\0');
    text += commandLine.toStdString();

    // For the folder /tmp and the line a.txt, the text holds 10 bytes (4, a zero, then 5), so the
    // prefix is 0A 00 00 00.
    const auto length = (uint32_t) text.size();
    std::string message;

    for (int shift = 0; shift < 32; shift += 8)
        message.push_back ((char) ((length >> shift) & 0xff));

    return message + text;
}
}

SingleInstance::SingleInstance (juce::File socketPath) : path (std::move (socketPath)) {}

SingleInstance::~SingleInstance()
{
    stopListening();
}

juce::File SingleInstance::defaultSocketPath (const juce::String& applicationName)
{
    auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {}));

    if (folder == juce::File() || ! folder.isDirectory())
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

   #ifdef _WIN32
    // The temporary folder is the user's own already.
    const auto user = juce::String();
   #else
    // The user id keeps users apart: for My App and user 1000 the name is MyApp-1000.instance.
    const auto user = "-" + juce::String ((int) ::getuid());
   #endif

    const auto name = applicationName.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                      + user + ".instance";
    return folder.getChildFile (name);
}

bool SingleInstance::handOverToRunningInstance (const juce::String& commandLine)
{
    auto socket = LocalSocket::connectTo (path.getFullPathName());

    if (socket == nullptr)
        return false;

    // The running instance answers one byte once it has the whole line.
    const auto message = handOverMessage (commandLine);
    char ack = 0;

    // Without an acknowledgement within the time-out, the hand-over returns false.
    return socket->writeAll (message.data(), message.size(), handOverTimeoutMs)
        && socket->readExactly (&ack, 1, handOverTimeoutMs, [] { return true; }) == LocalSocket::ReadResult::complete;
}

bool SingleInstance::startListening (CommandLineHandler handler)
{
    if (listeningSocket != nullptr)
        return false;

    listeningSocket = LocalSocket::listenAt (path.getFullPathName());

    if (listeningSocket == nullptr)
        return false;

    onCommandLine = std::move (handler);
    // The flag is cleared before the thread starts, so a flag left set by an earlier stopListening
    // does not end the new loop at once.
    stopRequested = false;
    listener = std::thread ([this] { listenLoop(); });
    return true;
}

void SingleInstance::stopListening()
{
    if (listeningSocket == nullptr)
        return;

    stopRequested = true;

    // The thread is joined before the socket is reset, because listenLoop keeps using the socket
    // until it sees the flag.
    if (listener.joinable())
        listener.join();

    listeningSocket.reset();
}

void SingleInstance::listenLoop()
{
    // Each accept waits at most pollIntervalMs, so stopListening waits about that long, plus any
    // connection being served.
    while (! stopRequested)
        if (auto connection = listeningSocket->accept (pollIntervalMs))
            serveConnection (*connection);
}

void SingleInstance::serveConnection (LocalSocket& connection)
{
    // A launch that stalls for the time-out is given up.
    const auto stop = [] { return true; };
    uint8_t lengthBytes[4];

    if (connection.readExactly (lengthBytes, sizeof (lengthBytes), handOverTimeoutMs, stop) != LocalSocket::ReadResult::complete)
        return;

    // The length is little-endian: the bytes 0A 00 00 00 give 10.
    const auto length = (uint32_t) lengthBytes[0] | ((uint32_t) lengthBytes[1] << 8)
                      | ((uint32_t) lengthBytes[2] << 16) | ((uint32_t) lengthBytes[3] << 24);

    // A length over 64 KiB drops the connection before anything is allocated.
    if (length > maxCommandLineBytes)
        return;

    std::string received (length, '\0');

    if (length > 0 && connection.readExactly (received.data(), length, handOverTimeoutMs, stop) != LocalSocket::ReadResult::complete)
        return;

    // With no zero byte, as in an empty message, no folder can be split off, and nothing is called
    // or acknowledged.
    const auto separator = received.find ('\0');

    if (! onCommandLine || separator == std::string::npos)
        return;

    onCommandLine (juce::String::fromUTF8 (received.data() + separator + 1, (int) (received.size() - separator - 1)),
                   juce::File (juce::String::fromUTF8 (received.data(), (int) separator)));

    // The acknowledgement tells the later launch that it may quit.
    const char ack = 1;
    connection.writeAll (&ack, 1, handOverTimeoutMs);
}
