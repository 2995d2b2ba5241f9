/*
 * Runs one bank transfer as a fixed sequence on the session thread: an inquiry for the MIDI
 * channel, the subclass's bank image exchange, 36 samples and then 16 patterns as inner sessions,
 * and a leave-dump message whose reply carries the device's verdict. Samples fill progress 0 to
 * 0.8 and patterns 0.8 to 1.0. The item indexes and the dump state are atomics, so another thread
 * can read how far the transfer came. Subclasses use exchange, sendExpecting and awaitReply for
 * their own steps.
 */
#include "device/sessions/BankTransferSession.h"

#include "app/Exception.h"
#include "device/protocol/DeviceMessages.h"
#include "device/sessions/DeviceInquiry.h"
#include "resources/CZQVResource.h"

namespace
{
using Id = SysExCommand::MessageId;

// Samples take the first 80 % of the progress, patterns the rest.
constexpr double sampleShare = 0.8;
constexpr double patternShare = 0.2;

// Results of leaving dump mode, in the bank byte of the reply.
constexpr int dumpAborted = 1;
constexpr int dumpNotInDumpMode = 2;
}

BankTransferSession::BankTransferSession (int bank, const Texts& statusTexts, int leaveTimeoutMs)
    : bankNumber (bank), texts (statusTexts), leaveDumpTimeoutMs (leaveTimeoutMs)
{
}

bool BankTransferSession::execute()
{
    try
    {
        checkBeforeStart();
        setProgress (0.0);

        auto& access = requireAccess();
        askDevice (access);

        // A cancel during the inquiry returns before the bank image goes out, so the dump state
        // stays notEntered.
        if (isStopping())
            return true;

        exchangeBankImage (access);
        // Set only once the bank image exchange has returned, so a failure there still reports
        // notEntered.
        dumpState = DumpState::open;

        // A failed item still ends the dump, and the item's key is the one
        // reported.
        juce::String itemFailure;

        try
        {
            transferItems();
        }
        catch (const Exception& e)
        {
            itemFailure = e.getMessageKey();
        }

        if (itemFailure.isEmpty())
        {
            leaveDumpMode (access, false);
        }
        else
        {
            // Leaving with the abort flag always ends the dump; an error while leaving is dropped
            // so that the item's own key is thrown.
            try { leaveDumpMode (access, true); } catch (const Exception&) {}
            throw Exception (itemFailure);
        }

        if (isStopping())
            return true;

        setProgress (1.0);
        complete();
        return true;
    }
    catch (const Exception& e)
    {
        setErrorKey (e.getMessageKey());
        return false;
    }
}

void BankTransferSession::askDevice (UsbAccess& access)
{
    access.setTimeout (getReplyTimeout());
    DeviceInquiry inquiry;
    runInner (inquiry, 0.0, 0.0);

    const int replyChannel = inquiry.getChannel();
    // An inquiry skipped or cut short by a cancel leaves its channel at -1, and any value outside
    // 0 to 15 falls back to channel 0.
    channel = replyChannel >= 0 && replyChannel <= 15 ? replyChannel : 0;
}

void BankTransferSession::transferItems()
{
    for (int i = 0; i < numSamples && ! isStopping(); ++i)
    {
        sampleIndex = i;
        setStatus (TransferStatus::line (texts.sample, TransferStatus::sampleLabel (i)));
        // sampleIndex reads i while item i runs and i + 1 once it returns. For sample 9 the
        // progress starts at 0.8 * 9 / 36 = 0.2 and spans 0.8 / 36, about 0.022.
        transferSample (i, sampleShare * i / numSamples, sampleShare / numSamples);
        sampleIndex = i + 1;
    }

    for (int k = 0; k < numPatterns && ! isStopping(); ++k)
    {
        patternIndex = k;
        setStatus (TransferStatus::line (texts.pattern, TransferStatus::patternLabel (k)));
        // Pattern 4 starts at 0.8 + 0.2 * 4 / 16 = 0.85 and spans 0.2 / 16 = 0.0125.
        transferPattern (k, sampleShare + patternShare * k / numPatterns, patternShare / numPatterns);
        patternIndex = k + 1;
    }
}

void BankTransferSession::leaveDumpMode (UsbAccess& access, bool aborted)
{
    setStatus (CZQVResource::text (texts.leaveDumpMode));

    if (leaveDumpTimeoutMs > 0)
        access.setTimeout (leaveDumpTimeoutMs);

    // With more banks following, a successful bank leaves with endOfDump false and the device
    // stays in dump mode; an abort always ends it.
    const bool endOfDump = aborted || ! moreBanksFollow;
    sendExpecting (access, DeviceMessages::leaveBankDump (endOfDump, channel),
                   { Id::bankDumpResult }, "Error_UsbFailedToSendLeaveBankDump");

    // Marked before the reply is read: once the message went out, the device was told to end the
    // dump even if no reply comes.
    if (endOfDump)
        dumpState = DumpState::ended;

    const auto reply = awaitReply (access);

    if (reply->messageId != Id::bankDumpResult)
        throw Exception ("Error_UsbFailedToGetBankDumpModeResult");

    // A cancelled transfer takes whatever the device answers.
    if (isStopping())
        return;

    // The verdict sits in the reply's bank byte; any value other than 1 or 2 counts as success.
    if (reply->bankNumber == dumpAborted)
        throw Exception ("Error_UsbBankDumpResultAborted");

    if (reply->bankNumber == dumpNotInDumpMode)
        throw Exception ("Error_UsbBankDumpResultNotDumpMode");
}

std::unique_ptr<SysExCommand> BankTransferSession::exchange (UsbAccess& access, const SysExCommand& message,
                                                             const std::vector<int>& replyIds, const char* sendFailureKey)
{
    sendExpecting (access, message, replyIds, sendFailureKey);
    return awaitReply (access);
}

void BankTransferSession::sendExpecting (UsbAccess& access, const SysExCommand& message,
                                         const std::vector<int>& replyIds, const char* sendFailureKey)
{
    access.expectReplies (replyIds, nullptr);

    if (! access.send (message, 0, nullptr))
    {
        const auto key = access.failureKey (sendFailureKey);
        access.stop();
        throw Exception (key);
    }
}

std::unique_ptr<SysExCommand> BankTransferSession::awaitReply (UsbAccess& access)
{
    auto reply = access.waitForMessage();
    const auto silenceKey = access.failureKey ("Error_UsbTimeout");
    access.stop();

    if (reply == nullptr)
        throw Exception (silenceKey);

    return reply;
}
