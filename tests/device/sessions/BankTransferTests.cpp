/*
 * Drives bank-level receive and write sessions against a simulated device whose banks are filled
 * from deviceBank, then checks both the messages sent and the data that arrived. BankTransfers
 * seeds every bank in its constructor and compares a received BankData field by field with what
 * deviceBank computes, so expectations never depend on reading the device back. EditBankTransfers_
 * adds a data center, notice manager and undo history reached through an installed ActionContext.
 * It also starts with a named edit bank, one notice on and one undo step present, so each test can
 * tell whether the editor's transfers replaced or left that state. Faults set through setFaults
 * shape the device's replies, and takeMessages or access.takeIds drain what was sent since the
 * last drain.
 */
#include "device/sessions/BankTransferTestSupport.h"

#include "app/TransmitNoticeManager.h"
#include "commands/EditBankTransfers.h"
#include "data/DataCenter.h"
#include "data/SampleDeviceImage.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/BankWrite.h"
#include "history/ActionContext.h"
#include "resources/CZQVResource.h"
#include "resources/StringTable.h"

using namespace BankTransferTestSupport;

namespace
{
struct BankTransfers : BankTransferFixture
{
    BankTransfers()
    {
        // Each bank gets the data deviceBank computes for its number, so a session reading bank b
        // can be checked against deviceBank (b) alone.
        for (int b = 0; b < VirtualPlovara::numBanks; ++b)
            device->setBank (b, deviceBank (b));
    }

    // The received bank holds what the device holds in bank b.
    static void expectBankOf (const BankData& bank, int b)
    {
        // The expectation is recomputed rather than read from the device, so a write to another
        // bank cannot change it.
        const auto expected = deviceBank (b);
        uint8_t block[64];
        bank.buildParameterBlock (block);
        EXPECT_EQ (Bytes (block, block + 64), Bytes (expected.parameters.begin(), expected.parameters.end()));
        EXPECT_EQ (Bytes (bank.getEffect().getImage().begin(), bank.getEffect().getImage().end()),
                   Bytes (expected.effect.begin(), expected.effect.end()));

        // Spot check of the first two, a middle and the last of the 36 samples; each must match
        // the 64-byte parameter block and the device's PCM size, but the audio bytes themselves
        // are not compared here.
        for (int i : { 0, 1, 17, 35 })
        {
            const auto& sample = bank.getSample (i);
            uint8_t parameters[64];
            SampleDeviceImage::buildParameterBlock (sample, parameters);
            EXPECT_EQ (Bytes (parameters, parameters + 64), Bytes (expected.samples[(size_t) i].parameters.begin(),
                                                                   expected.samples[(size_t) i].parameters.end())) << "sample " << i;
            EXPECT_EQ (sample.getPcmByteCount(), (int) expected.samples[(size_t) i].pcm.getSize()) << "sample " << i;
        }

        // All 16 patterns are compared as whole blocks.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ (bank.getPattern (k)->getBlock(), expected.patterns[(size_t) k]) << "pattern " << k;
    }
};

// The edited bank of a data center, with the context that the editor's
// transfers apply received data through.
struct EditBankTransfers_ : BankTransfers
{
    EditBankTransfers_()
    {
        // The folder override comes before the data center is built, so anything the center stores
        // goes under the temporary folder.
        UserFolders::overrideApplicationDataFolder (temp.folder);
        center = std::make_unique<DataCenter> (strings);
        // A name the device banks do not carry, so a replaced edit bank shows by losing it.
        center->getEditBank().setName ("MINE");
        // Sample 3's notice starts on so tests can see a transmit switch it off and a failure
        // leave it on.
        notices.setSampleNotice (3, true);
        context.dataCenter = center.get();
        context.transmitNotices = &notices;
        // One recorded step makes canUndo true from the start, which lets tests tell a cleared
        // history from an untouched one.
        undo.beginNewTransaction ("Earlier");
        undo.perform (new NoOp());
    }

    ~EditBankTransfers_() override
    {
        // The center is destroyed while the override still points at the temporary folder; only
        // then is the override cleared.
        center.reset();
        UserFolders::overrideApplicationDataFolder ({});
    }

    // An action that does nothing and always succeeds, used only to put one entry in the history.
    struct NoOp : juce::UndoableAction
    {
        bool perform() override { return true; }
        bool undo() override { return true; }
    };

    StringTable strings { "ParameterStrings" };
    std::unique_ptr<DataCenter> center;
    TransmitNoticeManager notices;
    juce::UndoManager undo;
    ActionContext context;
    // Declared after context, so it is built once context exists and is destroyed before it.
    ScopedActionContext installed { context };
};
}

TEST_F (BankTransfers, ReceivesABankWholeAndEndsTheDump)
{
    BankReceive session (2);
    // An empty key means the session succeeded.
    ASSERT_EQ (runSession (session), "");
    expectBankOf (session.getReceivedBank(), 2);

    const auto messages = takeMessages();
    ASSERT_GE (messages.size(), 3u);
    EXPECT_EQ (messages[0].messageId, Id::deviceInquiryRequest);
    EXPECT_EQ (messages[1].messageId, Id::bankRequest);
    EXPECT_EQ (messages[1].bankNumber, 2);
    EXPECT_EQ (messages.back().messageId, Id::leaveBankDump);
    // Option 1 on the only leave message takes the device out of dump mode, which the dump-mode
    // check below confirms.
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 1 }));
    // Every one of the 36 samples gets a header request whatever its content.
    EXPECT_EQ (countOf (messages, Id::sampleHeaderRequest), 36u);
    EXPECT_EQ (countOf (messages, Id::sampleDataRequest), 3u) << "empty samples are not asked for their audio";
    EXPECT_EQ (countOf (messages, Id::patternInfoRequest), 16u);
    EXPECT_EQ (countOf (messages, Id::currentBankRequest), 0u);
    EXPECT_FALSE (device->isInDumpMode());
    EXPECT_EQ (session.getProgress(), 1.0);
    // Both indices end one past the last item: 36 samples, 16 patterns.
    EXPECT_EQ (session.getSampleIndex(), 36);
    EXPECT_EQ (session.getPatternIndex(), 16);
}

TEST_F (BankTransfers, AnotherBankFollowingKeepsTheDeviceInDumpMode)
{
    BankReceive session (5);
    session.setMoreBanksFollow (true);
    ASSERT_EQ (runSession (session), "");

    // With more banks following, the leave message carries option 0 and the device stays in dump
    // mode, unlike option 1 when the session stands alone.
    EXPECT_EQ (leaveDumpOptions (takeMessages()), (std::vector<int> { 0 }));
    EXPECT_TRUE (device->isInDumpMode());
}

TEST_F (BankTransfers, BankImageFailuresSendNothingMore)
{
    // Faults stay set between sessions, so each later step clears the flag set before it.
    setFaults ([] (auto& f) { f.notReady = true; });
    BankReceive notReady (0);
    EXPECT_EQ (runSession (notReady), "Error_UsbNotReadyToReceiveBankData");
    // A not-ready answer to the bank request stops the session there: only the inquiry and the
    // request went out.
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::bankRequest }));

    // A bank image a byte short is not read at all.
    setFaults ([] (auto& f) { f.notReady = false; f.bankImageShortBy = 1; });
    BankReceive shortImage (0);
    EXPECT_EQ (runSession (shortImage), "Error_UsbFailedToReceiveBankData");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::bankRequest }));
    // Nothing was applied, so the received bank keeps its default name.
    EXPECT_EQ (shortImage.getReceivedBank().getName(), BankData::defaultName);

    setFaults ([] (auto& f) { f.bankImageShortBy = 0; f.garbleReplies = 1; });
    BankReceive garbledInquiry (0);
    // One garbled reply, to the inquiry, is reported as a timeout.
    EXPECT_EQ (runSession (garbledInquiry), "Error_UsbTimeout");

    setFaults ([] (auto& f) { f.foreignFamily = true; });
    BankReceive foreign (0);
    EXPECT_EQ (runSession (foreign), "Error_UsbTargetDeviceIsNotPlovara");
    // For a foreign device the inquiry goes out twice and no bank request follows.
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::deviceInquiryRequest }));
}

TEST_F (BankTransfers, AFailedItemEndsTheDumpAndReportsTheItemsKey)
{
    // The audio of sample 17 never comes.
    access.onSend = [this] (int id)
    {
        // At send time the device's last received message is still the previous one, so this
        // matches the audio request that follows sample 17's header request and drops exactly that
        // reply.
        if (id == Id::sampleDataRequest && device->getReceivedMessages().back().messageId == Id::sampleHeaderRequest
            && device->getReceivedMessages().back().sampleNumber == 17)
            setFaults ([] (auto& f) { f.dropReplies = 1; });
    };

    BankReceive session (1);
    // More banks are said to follow, yet the failure still sends option 1 below.
    session.setMoreBanksFollow (true);
    EXPECT_EQ (runSession (session), "Error_UsbTimeout");

    const auto messages = takeMessages();
    EXPECT_EQ (messages.back().messageId, Id::leaveBankDump);
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 1 })) << "a failure ends the dump";
    // The failure at sample 17 comes before any pattern is asked for.
    EXPECT_EQ (countOf (messages, Id::patternInfoRequest), 0u);
    EXPECT_FALSE (device->isInDumpMode());
}

TEST_F (BankTransfers, TheDevicesVerdictOnLeavingDumpMode)
{
    // The device's answer to the leave message decides the key: 2 gives the not-dump-mode key, 1
    // the aborted key.
    setFaults ([] (auto& f) { f.leaveDumpResult = 2; });
    BankReceive notInDumpMode (0);
    EXPECT_EQ (runSession (notInDumpMode), "Error_UsbBankDumpResultNotDumpMode");

    setFaults ([] (auto& f) { f.leaveDumpResult = 1; });
    BankReceive aborted (0);
    EXPECT_EQ (runSession (aborted), "Error_UsbBankDumpResultAborted");

    // Cancelled, the session takes whatever the device answers.
    BankReceive cancelled (0);
    // Cancels once the first pattern info request is sent, with the aborted answer still set from
    // the step before.
    runAndCancel (cancelled, [] (int id) { return id == Id::patternInfoRequest; });
    EXPECT_EQ (cancelled.getErrorKey(), "");
    // No messages were drained since the test began, so this lists one leave option per session,
    // all three ending the dump.
    EXPECT_EQ (leaveDumpOptions (takeMessages()), (std::vector<int> { 1, 1, 1 }));
}

TEST_F (BankTransfers, WritesABankAndItsItems)
{
    BankReceive source (3);
    ASSERT_EQ (runSession (source), "");
    // Drops the receive's traffic so only the write's messages are counted below.
    access.takeWire();

    // Writes what came from bank 3 into bank 6.
    BankWrite session (source.getReceivedBank(), 6);
    ASSERT_EQ (runSession (session), "");
    EXPECT_EQ (session.getProgress(), 1.0);

    const auto messages = takeMessages();
    // Index 0 is the inquiry; the bank image follows it, addressed to bank 6.
    EXPECT_EQ (messages[1].messageId, Id::bankImage);
    EXPECT_EQ (messages[1].bankNumber, 6);
    EXPECT_EQ (countOf (messages, Id::sampleHeader), 36u);
    EXPECT_EQ (countOf (messages, Id::sampleParameters), 36u);
    EXPECT_EQ (countOf (messages, Id::patternInfo), 16u);
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 1 }));

    // Bank 6 must now equal deviceBank (3) in parameters, effect, every sample's header and audio,
    // and every pattern.
    const auto written = device->getBank (6);
    const auto expected = deviceBank (3);
    EXPECT_EQ (written.parameters, expected.parameters);
    EXPECT_EQ (written.effect, expected.effect);

    for (int i = 0; i < 36; ++i)
    {
        EXPECT_EQ (written.samples[(size_t) i].pcm, expected.samples[(size_t) i].pcm) << "sample " << i;
        EXPECT_EQ (written.samples[(size_t) i].header, expected.samples[(size_t) i].header) << "sample " << i;
    }

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (written.patterns[(size_t) k], expected.patterns[(size_t) k]) << "pattern " << k;
}

TEST_F (BankTransfers, WriteFailures)
{
    BankData bank;
    // Only sample 4 has audio: one channel of 1000 frames at 48000.
    bank.getSample (4).resize (1, 1000, 48000.0, false);

    device->setMemoryProtect (true);
    BankWrite protectedDevice (bank, 0);
    EXPECT_EQ (runSession (protectedDevice), "Error_UsbFailedToReceiveBankDataReply");
    // A protected device refuses the bank image, and nothing after it is sent.
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::bankImage }));
    device->setMemoryProtect (false);

    setFaults ([] (auto& f) { f.notReady = true; });
    // Writing to the current bank uses the current-bank image message instead of the numbered one.
    BankWrite notReady (bank, BankTransferSession::currentBank);
    EXPECT_EQ (runSession (notReady), "Error_UsbNotReadyToSendBankData");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::currentBankImage }));

    setFaults ([] (auto& f) { f.notReady = false; f.memoryFull = true; });
    BankWrite full (bank, 0);
    EXPECT_EQ (runSession (full), "Error_UsbNotReadyToSendSample");
    const auto messages = takeMessages();
    EXPECT_EQ (messages.back().messageId, Id::leaveBankDump);
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 1 }));
    // With the memory full the first sample header fails, and the session still ends the dump with
    // option 1.
    EXPECT_EQ (countOf (messages, Id::sampleHeader), 1u);

    // A bank over the device's sample memory is refused before anything goes.
    for (int i = 0; i < 36; ++i)
        bank.getSample (i).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);

    // 13 * 32768 / 4 + 1 = 106497 frames of two channels in each of the 36 samples; the session
    // rejects this before even the inquiry, so no id is recorded.
    BankWrite tooLarge (bank, 0);
    EXPECT_EQ (runSession (tooLarge), "Error_UsbFailedIllegalBankDataSize");
    EXPECT_TRUE (access.takeIds().empty());
}

TEST_F (BankTransfers, UnpluggedDuringASampleTheWriteEndsWithTheDisconnectKey)
{
    BankData bank;
    // Two channels of 20000 frames give the write audio to send for sample 2.
    bank.getSample (2).resize (2, 20000, 48000.0, false);
    access.onSend = [this] (int id)
    {
        // The unplug is armed as soon as sample data is sent, with zero bytes allowed after it.
        if (id == Id::sampleData)
            setFaults ([] (auto& f) { f.unplugAfterBytes = 0; });
    };

    BankWrite session (bank, 0);
    EXPECT_EQ (runSession (session), "Error_UsbDeviceDisconnected");
}

TEST_F (EditBankTransfers_, TheCurrentBankReplacesTheEditedBankOnlyWhenItArrivedWhole)
{
    // The device's current bank is 4, so the edit bank should end up equal to deviceBank (4).
    device->setCurrentBank (4);
    auto session = EditBankTransfers::receiveCurrentBank (&undo);
    ASSERT_EQ (runSession (*session), "");

    const auto messages = takeMessages();
    // receiveCurrentBank asks for the current bank rather than a numbered one.
    EXPECT_EQ (messages[1].messageId, Id::currentBankRequest);
    expectBankOf (center->getEditBank(), 4);
    EXPECT_TRUE (center->isModified());
    // A whole bank arriving clears sample 3's notice and marks the center modified.
    EXPECT_FALSE (notices.getSampleNotice (3));
    EXPECT_FALSE (undo.canUndo()) << "the undo history is cleared";
}

TEST_F (EditBankTransfers_, AFailedOrCancelledReceiveLeavesTheEditedBankAsItWas)
{
    access.onSend = [this] (int id)
    {
        // The fault is armed at the first pattern info request, so samples have already arrived
        // when this session fails.
        if (id == Id::patternInfoRequest)
            setFaults ([] (auto& f) { f.notReady = true; });
    };

    auto failing = EditBankTransfers::receiveCurrentBank (&undo);
    EXPECT_EQ (runSession (*failing), "Error_UsbNotReadyToReceiveSeqInfo");
    // Both the fault and the hook are cleared so the second session is only cancelled, not failed.
    setFaults ([] (auto& f) { f.notReady = false; });
    access.onSend = nullptr;

    auto cancelled = EditBankTransfers::receiveCurrentBank (&undo);
    runAndCancel (*cancelled, [] (int id) { return id == Id::sampleDataRequest; });
    EXPECT_EQ (cancelled->getErrorKey(), "");

    // Every check below is the state the fixture set up: name, empty sample 0, unmodified center,
    // notice on, the earlier undo step, and the device out of dump mode.
    EXPECT_EQ (center->getEditBank().getName(), "MINE");
    EXPECT_EQ (center->getEditBank().getSample (0).getNumFrames(), 0);
    EXPECT_FALSE (center->isModified());
    EXPECT_TRUE (notices.getSampleNotice (3));
    EXPECT_TRUE (undo.canUndo());
    EXPECT_FALSE (device->isInDumpMode());
}

TEST_F (EditBankTransfers_, WritingABankFromTheBankMemoryLeavesTheEditedBanksNoticesOn)
{
    BankData stored;
    // A standalone BankData, not the edit bank, goes to bank 6.
    BankWrite session (stored, 6);
    ASSERT_EQ (runSession (session), "");

    EXPECT_TRUE (notices.getSampleNotice (3)) << "sample 3 of the edited bank did not go anywhere";
}

TEST_F (EditBankTransfers_, TransmittingTheEditedBankSwitchesTheNoticesOff)
{
    // Sends the edit bank to the device's current bank.
    auto session = EditBankTransfers::transmitCurrentBank (center->getEditBank());
    ASSERT_EQ (runSession (*session), "");

    EXPECT_EQ (takeMessages()[1].messageId, Id::currentBankImage);
    EXPECT_FALSE (notices.getSampleNotice (3));
    // The current bank's first parameter byte is 'M', the first letter of the name the fixture
    // gave the edit bank.
    EXPECT_EQ (device->getBank (device->getCurrentBank()).parameters[0], 'M');
}

namespace
{
// Listener that keeps every status line and progress fraction in order of arrival.
struct StatusLog : UsbSessionListener
{
    juce::StringArray lines;
    std::vector<double> progress;

    void sessionStarted (UsbSession*) override {}
    void sessionProgress (UsbSession*, double fraction) override { progress.push_back (fraction); }
    void sessionStatus (UsbSession*, const juce::String& text) override { lines.add (text); }
    void sessionFinished (UsbSession*, bool) override {}
};
}

TEST_F (BankTransfers, StatusLinesNameEachItemAndProgressRisesToTheEnd)
{
    // The resource instance is held for the run only and released before any assertion can return
    // early.
    CZQVResource::getInstance();
    StatusLog log;
    BankReceive session (0);
    session.addListener (&log);
    const auto key = runSession (session);
    CZQVResource::releaseInstance();
    ASSERT_EQ (key, "");

    // One line per sample, one per pattern and one for leaving: 36 + 16 + 1 = 53.
    ASSERT_EQ (log.lines.size(), 36 + 16 + 1);
    // Samples are named by note, 36 of them from C3 up to B5, while patterns are numbered from 1.
    EXPECT_EQ (log.lines[0], "Receiving sample C3...");
    EXPECT_EQ (log.lines[35], "Receiving sample B5...");
    EXPECT_EQ (log.lines[36], "Receiving pattern 1...");
    EXPECT_EQ (log.lines[51], "Receiving pattern 16...");
    EXPECT_EQ (log.lines[52], "Leaving from communication mode...");

    // Progress never falls and finishes at exactly 1.0.
    EXPECT_TRUE (std::is_sorted (log.progress.begin(), log.progress.end()));
    EXPECT_EQ (log.progress.back(), 1.0);
    const auto patternsStart = std::find_if (log.progress.begin(), log.progress.end(), [] (double p) { return p > 0.8; });
    EXPECT_NE (patternsStart, log.progress.end()) << "the patterns take the last fifth";
}
