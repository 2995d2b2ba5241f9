/*
 * Runs one item transfer as a session. execute clears error and progress, takes the current USB
 * access, asks the device who it is, then calls the subclass's transfer. The steps of transfer go
 * through exchange or requestBulk, which arm the access's replies and share sendAndWait. An
 * Exception thrown there ends the session with its message key, and a Stopped from
 * performOnMessageThread ends it without one.
 */
#include "device/sessions/ItemSession.h"

#include "app/Exception.h"
#include "device/sessions/DeviceInquiry.h"

// Only the fraction is kept; the atomic lets getTransferProgress read it while the chunks go out.
void ItemSession::transferProgress (UsbAccess&, int, double fraction, bool)
{
    transferFraction = fraction;
}

bool ItemSession::execute()
{
    setErrorKey ({});
    setProgress (0.0);
    transferFraction = 0.0;
    auto* access = getCurrentAccess();

    if (access == nullptr)
    {
        setErrorKey ("Error_UsbFailedToOpenUsbPort");
        return false;
    }

    access->setTimeout (getReplyTimeout());

    if (! askDevice())
        return false;

    bool success = false;

    try
    {
        transfer (*access);
        success = true;
    }
    catch (const Exception& e)
    {
        setErrorKey (e.getMessageKey());
    }
    catch (const Stopped&)
    {
    }

    // Reached after success, after a caught failure and after a stop alike, so the access is
    // always stopped before execute answers.
    access->stop();
    return success;
}

bool ItemSession::askDevice()
{
    DeviceInquiry inquiry;
    inquiry.setReplyTimeout (getReplyTimeout());
    inquiry.run();

    if (const auto failure = inquiry.getErrorKey(); failure.isNotEmpty())
    {
        setErrorKey (failure);
        return false;
    }

    const int answeredOn = inquiry.getChannel();
    // A channel outside 0 to 15, such as -1 or 16, falls back to 0; 9 stays 9.
    channel = answeredOn >= 0 && answeredOn <= 15 ? answeredOn : 0;
    return true;
}

SysExCommand ItemSession::exchange (UsbAccess& access, const SysExCommand& message, const std::vector<int>& replyIds,
                                    const char* sendFailureKey)
{
    access.expectReplies (replyIds, this);
    return sendAndWait (access, message, sendFailureKey);
}

SysExCommand ItemSession::requestBulk (UsbAccess& access, const SysExCommand& request, int bulkId, int size,
                                       const char* sendFailureKey)
{
    access.expectReply (bulkId, size, this);
    return sendAndWait (access, request, sendFailureKey);
}

SysExCommand ItemSession::sendAndWait (UsbAccess& access, const SysExCommand& message, const char* sendFailureKey)
{
    transferFraction = 0.0;
    // Only sample and pattern data go out in chunks of bulkChunkSize, with this session receiving
    // progress; any other message is sent whole (chunk size 0) without progress.
    const bool bulk = message.messageId == SysExCommand::sampleData || message.messageId == SysExCommand::patternData;

    if (! access.send (message, bulk ? bulkChunkSize : 0, bulk ? this : nullptr))
        throw Exception (access.failureKey (sendFailureKey));

    auto reply = access.waitForMessage();

    if (reply == nullptr)
        throw Exception (access.failureKey ("Error_UsbTimeout"));

    return std::move (*reply);
}

void ItemSession::settle (UsbAccess& access)
{
    access.settleAfterWrite();
}

bool ItemSession::performOnMessageThread (std::function<bool()> job)
{
    // A cancel asks the thread to stop, and that ends the wait.
    struct StopListener : juce::Thread::Listener
    {
        explicit StopListener (MessageThreadHandOver& h) : handOver (h) {}
        void exitSignalSent() override { handOver.abandon(); }
        MessageThreadHandOver& handOver;
    };

    // The listener is registered only for the hand-over; an exit signal meanwhile abandons a job
    // not yet started, so the wait below ends.
    StopListener listener (handOver);
    auto* thread = juce::Thread::getCurrentThread();

    if (thread != nullptr)
        thread->addListener (&listener);

    const auto result = handOver.perform (std::move (job), [this]
    {
        return shouldStop() || juce::Thread::currentThreadShouldExit();
    });

    if (thread != nullptr)
        thread->removeListener (&listener);

    // No result means the job never ran; execute catches Stopped and answers false without an
    // error key.
    if (! result.has_value())
        throw Stopped();

    return *result;
}

bool ItemSession::deliver (std::function<bool (ReceivedDataSink&)> delivery)
{
    auto* sink = getReceivedDataSink();

    if (sink == nullptr)
        return false;

    // delivery is captured by reference, which holds because performOnMessageThread waits until
    // the job has run or been abandoned.
    return performOnMessageThread ([sink, &delivery] { return delivery (*sink); });
}

void ItemSession::markSampleTransmitted (int sampleIndex)
{
    if (auto* sink = getReceivedDataSink())
        sink->sampleTransmitted (sampleIndex);
}

bool ItemSession::isOneOf (int id, std::initializer_list<int> ids)
{
    for (int candidate : ids)
        if (candidate == id)
            return true;

    return false;
}
