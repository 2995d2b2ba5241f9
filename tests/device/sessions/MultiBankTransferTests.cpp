/*
 * Checks the sessions that move whole banks, chosen banks, and pattern sets between AllData and
 * the virtual device. The fixture fills all eight device banks with deviceBank (b), which the
 * checks read back as the names "BANK0" to "BANK7", and sets the device's global data. It also
 * listens for the three finish broadcasts, which carry 1 for a finished transfer and 0 for a
 * failed or cancelled one. Each test runs a session and then reads the messages the device got:
 * bank requests in order and the leave-dump option of each. It also checks what was stored in
 * AllData or on the device, and whether the device left dump mode.
 */
#include "device/sessions/BankTransferTestSupport.h"

#include "data/AllData.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/PatternSetTransfer.h"

using namespace BankTransferTestSupport;

namespace
{
// Records the argument of one broadcast message.
struct FinishedMessage : juce::MessageListener
{
    // id is the broadcast id to match; every other broadcast is ignored.
    explicit FinishedMessage (int messageId) : id (messageId) {}

    void handleMessage (const juce::Message& message) override
    {
        // Every matching broadcast adds one entry, so a session that announced its end twice would
        // show two arguments.
        if (auto* m = dynamic_cast<const BroadcastMessage*> (&message); m != nullptr && m->id == id)
            arguments.push_back (m->intArgument);
    }

    const int id;
    std::vector<int> arguments;
};

struct MultiBankTransfers : BankTransferFixture
{
    MultiBankTransfers()
    {
        // Each bank gets distinct content, so a bank stored in the wrong slot shows up in
        // storedName or in the per-bank comparisons.
        for (int b = 0; b < VirtualPlovara::numBanks; ++b)
            device->setBank (b, deviceBank (b));

        // The bytes at index 0 and index 8 are read back after a full receive and after a full
        // write, to prove the global data went through.
        device->setGlobalData ({ 0x43, 0x00, 0x02, 0x11, 0x00, 0x1a, 9, 8, 7 });
        engine->addListener (&finished5);
        engine->addListener (&finished6);
        engine->addListener (&finished7);
    }

    ~MultiBankTransfers() override
    {
        engine->removeListener (&finished7);
        engine->removeListener (&finished6);
        engine->removeListener (&finished5);
    }

    juce::String storedName (int b)
    {
        BankData bank;
        // The load is expected to succeed for any index 0 to 7, so a bank that was never stored
        // reads as BankData::defaultName rather than as a failure.
        EXPECT_TRUE (allData.getBankSet().loadInto (b, bank));
        return bank.getName();
    }

    // Turns a list of bank indices into the selection flags, indexed by bank number. For example,
    // { 1, 4 } sets only flags[1] and flags[4], which are banks B and E.
    static BankSelectionState::Flags banks (std::initializer_list<int> chosen)
    {
        BankSelectionState::Flags flags {};
        for (int b : chosen)
            flags[(size_t) b] = true;
        return flags;
    }

    AllData allData;
    FinishedMessage finished5 { MessageIds::allBankReceiveFinished };
    FinishedMessage finished6 { MessageIds::selectedBankReceiveFinished };
    FinishedMessage finished7 { MessageIds::selectedBankWriteFinished };
};
}

TEST_F (MultiBankTransfers, ReceivingAllBanksKeepsTheDumpUntilBankHThenAsksForTheGlobalData)
{
    AllBankReceive session (allData);
    ASSERT_EQ (runSession (session), "");
    deliverMessages();

    const auto messages = takeMessages();
    EXPECT_EQ (bankRequests (messages), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    // Option 0 keeps the dump open for the next bank. Only bank H sends 1, and the device is then
    // out of dump mode.
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 0, 0, 0, 0, 0, 0, 0, 1 }));

    const auto global = std::find_if (messages.begin(), messages.end(), [] (auto& m) { return m.messageId == Id::globalDataRequest; });
    const auto lastLeave = std::find_if (messages.rbegin(), messages.rend(), [] (auto& m) { return m.messageId == Id::leaveBankDump; });
    ASSERT_NE (global, messages.end());
    // The reverse iterator is turned into a forward index. messages.rend() - lastLeave - 1 is the
    // position of the last leaveBankDump from the front, and the global request must come after
    // it.
    EXPECT_GT (global - messages.begin(), messages.rend() - lastLeave - 1) << "no global request before bank H is done";
    EXPECT_EQ (countOf (messages, Id::globalDataRequest), 1u);

    for (int b = 0; b < 8; ++b)
        EXPECT_EQ (storedName (b), "BANK" + juce::String (b));

    EXPECT_EQ (allData.getGlobalData().getImage()[0], 0x43);
    EXPECT_EQ (allData.getGlobalData().getImage()[8], 7);
    EXPECT_EQ (finished5.arguments, (std::vector<int> { 1 }));
    EXPECT_EQ (session.getProgress(), 1.0);
    EXPECT_FALSE (device->isInDumpMode());
}

TEST_F (MultiBankTransfers, AFailureInABankKeepsTheBanksStoredBeforeIt)
{
    // onSend runs just before each message goes out. When the next bank request leaves while the
    // device is still dumping bank C (index 2), the device is made not ready, so bank D's request
    // is the one that fails.
    access.onSend = [this] (int id)
    {
        if (id == Id::bankRequest && device->getDumpBank() == 2)
            setFaults ([] (auto& f) { f.notReady = true; });
    };

    AllBankReceive session (allData);
    EXPECT_EQ (runSession (session), "Error_UsbNotReadyToReceiveBankData");
    deliverMessages();

    EXPECT_EQ (storedName (2), "BANK2");
    // Bank C was stored before the failure; bank D keeps the default name, and no global data is
    // asked for after the failure.
    EXPECT_EQ (storedName (3), BankData::defaultName);
    const auto messages = takeMessages();
    EXPECT_EQ (countOf (messages, Id::globalDataRequest), 0u);
    EXPECT_EQ (finished5.arguments, (std::vector<int> { 0 }));

    // Bank C kept the dump open for bank D, which failed before the device
    // took it into dump mode: the transfer ends the dump itself.
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 0, 0, 0, 1 }));
    EXPECT_FALSE (device->isInDumpMode());
}

TEST_F (MultiBankTransfers, SelectedBanksBAndE)
{
    SelectedBankReceive session (allData, banks ({ 1, 4 }));
    ASSERT_EQ (runSession (session), "");
    deliverMessages();

    const auto messages = takeMessages();
    EXPECT_EQ (bankRequests (messages), (std::vector<int> { 1, 4 }));
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (countOf (messages, Id::globalDataRequest), 0u);
    EXPECT_EQ (storedName (4), "BANK4");
    EXPECT_EQ (storedName (0), BankData::defaultName);
    EXPECT_EQ (finished6.arguments, (std::vector<int> { 1 }));
    // getNumDone counts the chosen banks that finished, two here, not all eight.
    EXPECT_EQ (session.getNumDone(), 2);
}

TEST_F (MultiBankTransfers, CancellingSelectedBanksDuringBankBEndsTheDumpAndSkipsBankE)
{
    SelectedBankReceive receive (allData, banks ({ 1, 4 }));
    // The cancel is tied to the sample data request, so it lands inside bank B, before bank E is
    // asked for.
    runAndCancel (receive, [] (int id) { return id == Id::sampleDataRequest; });
    deliverMessages();

    EXPECT_EQ (receive.getErrorKey(), "");
    auto messages = takeMessages();
    EXPECT_EQ (bankRequests (messages), (std::vector<int> { 1 }));
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 1 }));
    EXPECT_FALSE (device->isInDumpMode());
    // The cancelled bank's partial data is dropped, and the broadcast carries 0.
    EXPECT_EQ (storedName (1), BankData::defaultName) << "a cancelled bank is not stored";
    EXPECT_EQ (finished6.arguments, (std::vector<int> { 0 }));

    SelectedBankWrite write (allData, banks ({ 1, 4 }));
    // The write is cancelled the same way, at its pattern info message during bank B. Bank E is
    // never written, and the dump is still closed with option 1.
    runAndCancel (write, [] (int id) { return id == Id::patternInfo; });
    messages = takeMessages();
    EXPECT_EQ (bankRequests (messages), (std::vector<int> { 1 }));
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 1 }));
    EXPECT_FALSE (device->isInDumpMode());
}

TEST_F (MultiBankTransfers, ACancelBetweenTwoBanksEndsTheDump)
{
    // The cancel reaches the session while bank A leaves the dump for bank B.
    AllBankReceive session (allData);
    runAndCancel (session, [] (int id) { return id == Id::leaveBankDump; });
    deliverMessages();

    EXPECT_EQ (session.getErrorKey(), "");
    const auto messages = takeMessages();
    EXPECT_EQ (bankRequests (messages), (std::vector<int> { 0 }));
    // The leave with option 0, sent for bank A, is followed by a leave with option 1 from the
    // cancel, though bank B was never requested.
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 0, 1 }));
    EXPECT_FALSE (device->isInDumpMode());
}

TEST_F (MultiBankTransfers, WritingAllBanksRestoresTheDevice)
{
    AllBankReceive backup (allData);
    ASSERT_EQ (runSession (backup), "");

    auto other = std::make_shared<VirtualPlovara>();
    // Swaps in a blank device. The port is closed before the old device is unplugged, and it is
    // reopened only after the new one is plugged. takeWire drops the backup's messages, so only
    // the restore is counted.
    access.close();
    VirtualUsbBus::getInstance().unplug (*device);
    device = other;
    VirtualUsbBus::getInstance().plug (device);
    ASSERT_EQ (access.open(), UsbAccess::opened);
    access.takeWire();

    AllBankWrite restore (allData);
    ASSERT_EQ (runSession (restore), "");

    const auto messages = takeMessages();
    EXPECT_EQ (bankRequests (messages), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 0, 0, 0, 0, 0, 0, 0, 1 }));
    // The global data goes last, after bank H has left the dump.
    EXPECT_EQ (messages.back().messageId, Id::globalData);

    for (int b = 0; b < 8; ++b)
    {
        const auto restored = device->getBank (b);
        const auto expected = deviceBank (b);
        EXPECT_EQ (restored.parameters, expected.parameters) << "bank " << b;
        // One sample, one pattern, and the parameters per bank stand for the whole bank image.
        EXPECT_EQ (restored.samples[17].pcm, expected.samples[17].pcm) << "bank " << b;
        EXPECT_EQ (restored.patterns[9], expected.patterns[9]) << "bank " << b;
    }

    EXPECT_EQ (device->getGlobalData()[8], 7);
}

TEST_F (MultiBankTransfers, CancellingAWriteOfAllBanksDuringBankCEndsTheDumpThere)
{
    AllBankReceive backup (allData);
    ASSERT_EQ (runSession (backup), "");
    for (int b = 0; b < 8; ++b)
        device->setBank (b, VirtualPlovara::makeDefaultBank());
    access.takeWire();

    AllBankWrite session (allData);
    // The cancel comes when a pattern info message goes out while the device dumps bank C (index
    // 2). Banks A and B were written, and bank D is untouched.
    runAndCancel (session, [this] (int id) { return id == Id::patternInfo && device->getDumpBank() == 2; });

    EXPECT_EQ (session.getErrorKey(), "");
    const auto messages = takeMessages();
    EXPECT_EQ (bankRequests (messages), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (leaveDumpOptions (messages), (std::vector<int> { 0, 0, 1 }));
    EXPECT_EQ (countOf (messages, Id::globalData), 0u);
    EXPECT_FALSE (device->isInDumpMode());
    EXPECT_EQ (device->getBank (3).parameters, VirtualPlovara::makeDefaultBank().parameters) << "bank D untouched";
}

TEST_F (MultiBankTransfers, WritesAreRefusedWhenAStoredBankDoesNotFit)
{
    BankData tooLarge;
    // Each of the 36 samples becomes 2 channels of 13 * 32768 / 4 + 1 = 106497 frames. Bank G
    // (index 6) then holds more than a write will take.
    for (int i = 0; i < 36; ++i)
        tooLarge.getSample (i).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);
    ASSERT_TRUE (allData.getBankSet().storeFrom (6, tooLarge));

    AllBankWrite all (allData);
    // Both the full write and the selected write are refused with the same key, even though the
    // selected write only asks for bank A. The size check covers the stored bank set, not only the
    // chosen banks.
    EXPECT_EQ (runSession (all), "Error_UsbFailedIllegalBankSetSize");

    SelectedBankWrite selected (allData, banks ({ 0 }));
    EXPECT_EQ (runSession (selected), "Error_UsbFailedIllegalBankSetSize");
    // Neither refused write sent a single message. The selected write still broadcasts 0 as its
    // finish.
    EXPECT_TRUE (access.takeIds().empty());
    deliverMessages();
    EXPECT_EQ (finished7.arguments, (std::vector<int> { 0 }));
}

TEST_F (MultiBankTransfers, PatternSets)
{
    SequenceSetReceive receive;
    ASSERT_EQ (runSession (receive), "");
    EXPECT_EQ (receive.getReceivedSet().getPattern (15)->getName(), "P0_15");
    // One info request per pattern: 16 for the set.
    EXPECT_EQ (countOf (takeMessages(), Id::patternInfoRequest), 16u);

    SequenceSetWrite write (receive.getReceivedSet());
    ASSERT_EQ (runSession (write), "");
    // The received set is written back unchanged, with one pattern info message per pattern.
    EXPECT_EQ (countOf (takeMessages(), Id::patternInfo), 16u);

    // More than the device's pattern memory is refused before anything goes.
    SequenceSet large;
    // Sixteen patterns of size 30000 exceed what the write accepts, so the refusal comes before
    // the first message.
    for (int k = 0; k < 16; ++k)
        large.getPattern (k)->setSize (30000);

    SequenceSetWrite tooLarge (large);
    EXPECT_EQ (runSession (tooLarge), "Error_UsbFailedIllegalSeqDataSize");
    EXPECT_TRUE (access.takeIds().empty());
}
