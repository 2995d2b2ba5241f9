/*
 * Runs one reader thread at a time. The reader reads whatever the ReadPipeParser asks for next and
 * hands parsed messages back through the Receiver callbacks. Meanwhile the session thread sends,
 * and waits on stateLock and stateChanged for a reply, a queued message, a fault, cancellation or
 * silence. Every listen or expect call goes through startReader, which stops the previous reader,
 * empties its queue, resets the shared state and blocks until the new thread has begun reading. A
 * request should therefore go out only after that call returns.
 */
#include "device/transport/DirectUsbAccessBase.h"

#include <algorithm>

DirectUsbAccessBase::DirectUsbAccessBase()
    : pipe (*this)
{
}

DirectUsbAccessBase::~DirectUsbAccessBase()
{
    // Joins a reader that is still running; when none runs this does nothing, so a derived class
    // that already stopped it loses nothing.
    stopReader();
}

void DirectUsbAccessBase::stopReader()
{
    // Holding readerLock keeps startReader from launching a new thread between the flag and the
    // join; the notify wakes a reader that is paused in pauseReader.
    std::lock_guard<std::mutex> guard (readerLock);
    readerShouldStop = true;
    stateChanged.notify_all();

    // Reads wait at most readerPollMs before they look at the request.
    if (reader.joinable())
        reader.join();
}

// Bulk messages go out as their raw data; every other message is encoded and cut into packets
// first. With chunkSize 256 and 1000 bytes, writeBytes gets 256, 256, 256 and 232, and progress
// reports 0.256, 0.512, 0.768 and 1. A chunkSize below 1 writes everything at once, and empty data
// writes nothing and reports no progress.
bool DirectUsbAccessBase::send (const SysExCommand& command, int chunkSize, UsbAccessCallback* callback)
{
    juce::MemoryBlock packets;
    const juce::MemoryBlock* bytes = &command.data;

    if (! ReadPipeParser::isBulkId (command.messageId))
    {
        // Everything the program sends carries the 0x40 flag where the
        // message's layout allows it.
        SysExCommand flagged (command);
        flagged.markFlag = true;
        const auto message = flagged.encode();
        packets = pipe.makePackets (message.getData(), message.getSize());
        bytes = &packets;
    }

    const auto* data = static_cast<const uint8_t*> (bytes->getData());
    const int total = (int) bytes->getSize();
    const int piece = chunkSize < 1 ? total : chunkSize;

    for (int written = 0; written < total;)
    {
        const int count = std::min (piece, total - written);

        // The first failed write ends the send; no further chunk or progress report follows.
        if (! writeBytes (data + written, count))
            return false;

        written += count;

        if (callback != nullptr)
            callback->transferProgress (*this, command.messageId, (double) written / total, true);
    }

    return true;
}

void DirectUsbAccessBase::listen (int queueLimit)
{
    ReaderMode listening;
    listening.queueLimit = queueLimit;
    startReader (listening);
}

void DirectUsbAccessBase::expectReplies (const std::vector<int>& ids, UsbAccessCallback* callback)
{
    ReaderMode awaiting;
    awaiting.expectation = ReadPipeParser::Expectation::anyOf (ids);
    awaiting.callback = callback;
    startReader (awaiting);
}

void DirectUsbAccessBase::expectReply (int id, int dataSize, UsbAccessCallback* callback)
{
    ReaderMode awaiting;
    awaiting.expectation = ReadPipeParser::Expectation::reply (id, dataSize);
    awaiting.callback = callback;
    startReader (awaiting);
}

void DirectUsbAccessBase::startReader (const ReaderMode& newMode)
{
    // Stops and joins the old reader and empties the queue before the mode it reads is replaced.
    stop();

    std::unique_lock<std::mutex> guard (readerLock);
    mode = newMode;
    pipe.start (mode.expectation);

    {
        std::lock_guard<std::mutex> lock (stateLock);
        reply.reset();
        readerEnded = false;
        readerReading = false;

        // A stall is cleared for the new reader, but deviceGone stays until clearFault is called.
        if (fault == Fault::transferFailed)
            fault = Fault::none;
    }

    readerShouldStop = false;
    reader = std::thread ([this]
    {
        juce::Thread::setCurrentThreadName ("USB Direct Access Thread");
        run();
    });
    // readerLock is let go before the wait, so a stop from another thread is not held up by it.
    guard.unlock();

    // The reader says when it reads; what the device sends before waits in
    // the device until then.
    {
        std::unique_lock<std::mutex> lock (stateLock);
        // Ends when run sets readerReading or, if the reader ends at once, readerEnded.
        stateChanged.wait (lock, [this] { return readerReading || readerEnded; });
    }

    getPacing().keep (UsbPacing::afterReaderStart);
}

void DirectUsbAccessBase::stop()
{
    stopReader();

    std::lock_guard<std::mutex> lock (stateLock);
    queue.clear();
}

void DirectUsbAccessBase::setCancelled (bool shouldBeCancelled)
{
    {
        std::lock_guard<std::mutex> lock (stateLock);
        cancelled = shouldBeCancelled;
    }
    stateChanged.notify_all();
}

std::unique_ptr<SysExCommand> DirectUsbAccessBase::waitForMessage()
{
    getPacing().keep (UsbPacing::beforeWait);

    // The silence time-out counts from the start of this wait, not from the last byte of an
    // earlier one.
    touch();
    std::unique_lock<std::mutex> lock (stateLock);

    for (;;)
    {
        // A fault or cancellation wins over a reply or message already in hand.
        if (cancelled || fault != Fault::none)
            return nullptr;

        // While a reply is awaited, it is handed out only once the reader has ended; the result is
        // null when the reader ended without one.
        if (mode.expectation.awaitingReply && readerEnded)
            return std::move (reply);

        if (! queue.empty())
        {
            auto message = std::move (queue.front());
            queue.pop_front();
            return message;
        }

        // Every received byte moves the last activity, so the time-out
        // limits silence, not the length of a transfer.
        auto wait = std::chrono::milliseconds (readerPollMs * 10);

        // With timeoutMs 2000 and 500 ms since the last byte, the wait is 1500 ms and the loop
        // looks again. With a time-out of 0 or less the loop only re-checks every 1000 ms and
        // never gives up on silence.
        if (const int timeout = timeoutMs; timeout > 0)
        {
            const auto silent = (int) (juce::Time::getMillisecondCounter() - lastActivity.load());

            if (silent >= timeout)
                return nullptr;

            wait = std::chrono::milliseconds (timeout - silent);
        }

        stateChanged.wait_for (lock, wait);
    }
}

bool DirectUsbAccessBase::readBytes (void* bytes, int count)
{
    // Silence for the time-out ends the read, also in the middle.
    const int wait = timeoutMs > 0 ? (int) timeoutMs : readerPollMs;
    // The stop request always says yes, so the read gives up once a wait of that length brings
    // nothing; anything short of complete is false.
    return readUnit (bytes, count, UsbDriver::ReadMode::raw, wait, [] { return true; }) == UsbDriver::ReadResult::complete;
}

void DirectUsbAccessBase::run()
{
    {
        std::lock_guard<std::mutex> lock (stateLock);
        readerReading = true;
    }
    stateChanged.notify_all();

    auto reason = Fault::none;

    // The loop also ends when the parser has what it expected, and on the first stall or
    // departure.
    while (! readerShouldStop && ! pipe.hasEnded() && reason == Fault::none)
    {
        const auto next = pipe.nextRead();
        const auto result = readUnit (next.dest, next.count, next.mode, readerPollMs,
                                      [this] { return readerShouldStop.load(); });

        switch (result)
        {
            case UsbDriver::ReadResult::complete:
                pipe.take (next);
                break;
            case UsbDriver::ReadResult::nothing:
                break;
            case UsbDriver::ReadResult::failed:
                DBG ("ReadFile error: " << (next.mode == UsbDriver::ReadMode::raw ? "bulk" : "packets"));
                pauseReader();   // do not spin on a pipe that keeps failing
                break;
            case UsbDriver::ReadResult::stalled:
                reason = Fault::transferFailed;   // what was on its way is lost
                break;
            case UsbDriver::ReadResult::gone:
                reason = Fault::deviceGone;
                break;
        }
    }

    endReader (reason);
}

void DirectUsbAccessBase::endReader (Fault reason)
{
    {
        std::lock_guard<std::mutex> lock (stateLock);
        readerEnded = true;

        // A deviceGone already set by noteDeviceGone or an earlier reader is never replaced by a
        // stall.
        if (reason != Fault::none && fault != Fault::deviceGone)
            fault = reason;
    }
    stateChanged.notify_all();
}

void DirectUsbAccessBase::noteDeviceGone()
{
    {
        std::lock_guard<std::mutex> lock (stateLock);
        fault = Fault::deviceGone;
    }
    stateChanged.notify_all();
}

void DirectUsbAccessBase::pauseReader()
{
    std::unique_lock<std::mutex> lock (stateLock);
    // The notify in stopReader cuts this pause short.
    stateChanged.wait_for (lock, std::chrono::milliseconds (readerPollMs), [this] { return readerShouldStop.load(); });
}

// No notify here: waitForMessage hands out the reply only after readerEnded is set, and endReader
// notifies then.
void DirectUsbAccessBase::replyArrived (std::unique_ptr<SysExCommand> command)
{
    std::lock_guard<std::mutex> lock (stateLock);
    reply = std::move (command);
}

void DirectUsbAccessBase::replyProgress (int id, double fraction)
{
    // mode is not changed while the reader runs, so the callback is read without a lock.
    if (mode.callback != nullptr)
        mode.callback->transferProgress (*this, id, fraction, false);
}

void DirectUsbAccessBase::messageArrived (std::unique_ptr<SysExCommand> command, bool limited)
{
    {
        std::lock_guard<std::mutex> lock (stateLock);

        // A limited message is dropped when queueLimit messages already wait. With the default
        // limit of 1 and one message queued, the next limited one is lost; unlimited ones are
        // always queued.
        if (limited && (int) queue.size() >= mode.queueLimit)
            return;

        queue.push_back (std::move (command));
    }
    stateChanged.notify_all();
}
