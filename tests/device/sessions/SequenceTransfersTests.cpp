/*
 * Drives SequenceReceive and SequenceWrite sessions against the virtual device through
 * ItemSessionFixture, then checks the recorded wire traffic, the pattern data on both ends, the
 * progress and the error key of each failure. runSession returns an empty string on success and
 * the error key otherwise. Device faults come from setFaults. On the access, failSendOf,
 * cutRepliesOf/cutRepliesTo and onSend make one send fail, shorten replies, or start a fault at a
 * chosen step of the exchange.
 */
#include "device/sessions/ItemSessionTestSupport.h"

#include "device/sessions/SequenceTransfers.h"

using namespace ItemSessionTestSupport;

namespace
{
using SequenceTransfers = ItemSessionFixture;

// Copies a MemoryBlock's contents into Bytes so gtest can compare and print them, whether the
// block belongs to the host side or to a pattern in the device's bank.
Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

// Includes 0x80 and 0xff, so the checks show that bytes with the top bit set reach both ends
// unchanged.
const Bytes tenBytes { 'S', 'E', 'Q', 'P', 0, 0, 0, 10, 0x80, 0xff };
}

TEST_F (SequenceTransfers, ReceivingTakesThePatternAsTheDeviceHasIt)
{
    changeBank ([] (auto& bank) { bank.patterns[2].replaceAll (tenBytes.data(), tenBytes.size()); });
    SequenceData target;

    SequenceReceive session (target, 2);
    // The receive takes three messages: the device inquiry, the pattern information request and
    // the pattern data request, in that order.
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 3u);
    EXPECT_EQ (wire[0].bytes, inquiry());
    EXPECT_EQ (wire[1].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x13, 0x42, 0xf7 }));
    EXPECT_EQ (wire[2].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x1d, 0xf7 }));
    EXPECT_EQ (bytesOf (target.getBlock()), tenBytes);
    EXPECT_EQ (session.getProgress(), 1.0);

    // The dataChanged count is checked only after queued messages are delivered, because the
    // change notice reaches the fixture through the message loop.
    deliverMessages();
    EXPECT_EQ (dataChanged.count, 1);
}

TEST_F (SequenceTransfers, AnEmptyPatternArrivesAsTheInitialPattern)
{
    changeBank ([] (auto& bank) { bank.patterns[4].reset(); });
    SequenceData target;
    // Filling the target first makes it visible that the session replaces it rather than leaving
    // it as it was.
    target.setBlock (tenBytes.data(), tenBytes.size());

    SequenceReceive session (target, 4);
    ASSERT_EQ (runSession (session), "");
    // With an empty pattern on the device no data request is sent; the exchange stops after the
    // information reply.
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::patternInfoRequest }));
    EXPECT_EQ (target.getBlock(), SequenceData::createInitialPattern());
}

TEST_F (SequenceTransfers, ReceiveFailuresCarryTheirKeys)
{
    changeBank ([] (auto& bank) { bank.patterns[2].replaceAll (tenBytes.data(), tenBytes.size()); });
    SequenceData target;
    // A four-byte target differs from both the initial pattern and tenBytes, so a reset or a
    // partial write would show.
    target.setBlock (tenBytes.data(), 4);

    auto receive = [&] { SequenceReceive s (target, 2); return runSession (s); };

    setFaults ([] (auto& f) { f.notReady = true; });
    EXPECT_EQ (receive(), "Error_UsbNotReadyToReceiveSeqInfo");
    // Failing before the information reply arrives leaves the target as it was.
    EXPECT_EQ (target.getSize(), 4) << "nothing arrived, nothing reset";
    setFaults ([] (auto& f) { f.notReady = false; f.foreignFamily = true; });
    EXPECT_EQ (receive(), "Error_UsbTargetDeviceIsNotPlovara");
    setFaults ([] (auto& f) { f.foreignFamily = false; f.dropReplies = 1; });
    EXPECT_EQ (receive(), "Error_UsbTimeout");

    access.failSendOf = Id::patternInfoRequest;
    EXPECT_EQ (receive(), "Error_UsbFailedToSendSeqInfoRequest");
    access.failSendOf = Id::patternDataRequest;
    EXPECT_EQ (receive(), "Error_UsbFailedToSendSeqDataRequest");
    access.failSendOf = Id::none;

    // A data reply shorter than announced: nothing of it is taken.
    access.cutRepliesOf = Id::patternData;
    // Nine bytes is one short of the ten the information announced.
    access.cutRepliesTo = 9;
    EXPECT_EQ (receive(), "Error_UsbFailedToReceiveSeqData");
    // The reset to the initial pattern happens as soon as the information arrives, so a failed
    // data step leaves the initial pattern, not part of the reply.
    EXPECT_EQ (target.getBlock(), SequenceData::createInitialPattern()) << "reset once the information came";
    access.cutRepliesTo = 0;
    EXPECT_EQ (receive(), "Error_UsbFailedToReceiveSeqData");
    access.cutRepliesOf = Id::none;

    // Setting the unplug fault only when the data request goes out lets the inquiry and
    // information exchange complete first, so the disconnect falls inside the data reply.
    access.onSend = [this] (int id)
    {
        if (id == Id::patternDataRequest)
            setFaults ([] (auto& f) { f.unplugAfterBytes = 64 + 3; });
    };
    EXPECT_EQ (receive(), "Error_UsbDeviceDisconnected");
}

//==============================================================================
TEST_F (SequenceTransfers, WritingSendsSizeThenTheRawBlock)
{
    SequenceData pattern;
    pattern.setBlock (tenBytes.data(), tenBytes.size());

    SequenceWrite session (pattern, 5);
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 3u);
    EXPECT_EQ (wire[1].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x43, 0x45, 0x00, 0x00, 0x0a, 0xf7 }));
    // The third message carries the block exactly as stored, with no framing added by the test.
    EXPECT_EQ (wire[2].id, Id::patternData);
    EXPECT_EQ (wire[2].bytes, tenBytes);
    EXPECT_EQ (bytesOf (device->getBank (0).patterns[5]), tenBytes);
    EXPECT_EQ (session.getProgress(), 1.0);

    // 1308 bytes: bits 7 to 13 are 10, bits 0 to 6 are 0x1C.
    SequenceData initial;
    // A default SequenceData holds the 1308-byte initial pattern described above.
    SequenceWrite initialWrite (initial, 15);
    ASSERT_EQ (runSession (initialWrite), "");
    EXPECT_EQ (access.takeWire()[1].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x43, 0x4f, 0x00, 0x0a, 0x1c, 0xf7 }));
    // This is the last value the stub recorded in chunkSizes for this write.
    EXPECT_EQ (access.chunkSizes.back(), 16384);
}

TEST_F (SequenceTransfers, AnEmptyPatternIsWrittenWithItsDataStep)
{
    SequenceData empty;
    // The size is set to zero explicitly because a default SequenceData is not empty.
    empty.setSize (0);

    SequenceWrite session (empty, 0);
    ASSERT_EQ (runSession (session), "");
    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 3u);
    EXPECT_EQ (wire[1].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x43, 0x40, 0x00, 0x00, 0x00, 0xf7 }));
    // Even an empty pattern gets its data message, with no bytes in it.
    EXPECT_EQ (wire[2].bytes, Bytes());
    EXPECT_EQ (device->getBank (0).patterns[0].getSize(), 0u);
}

TEST_F (SequenceTransfers, WriteFailuresCarryTheirKeys)
{
    SequenceData pattern;
    auto write = [&] { SequenceWrite s (pattern, 3); return runSession (s); };

    setFaults ([] (auto& f) { f.notReady = true; });
    EXPECT_EQ (write(), "Error_UsbNotReadyToSendSeqInfo");
    setFaults ([] (auto& f) { f.notReady = false; f.memoryFull = true; });
    // A device that is not ready, one whose memory is full and one with memory protect on all fail
    // with the same key.
    EXPECT_EQ (write(), "Error_UsbNotReadyToSendSeqInfo");
    setFaults ([] (auto& f) { f.memoryFull = false; });

    device->setMemoryProtect (true);
    EXPECT_EQ (write(), "Error_UsbNotReadyToSendSeqInfo");
    device->setMemoryProtect (false);

    // The dropped reply is the one that follows the pattern data, so the timeout comes at the
    // final step.
    access.onSend = [this] (int id)
    {
        if (id == Id::patternData)
            setFaults ([] (auto& f) { f.dropReplies = 1; });
    };
    EXPECT_EQ (write(), "Error_UsbTimeout");
    // The hook is cleared so the send failures below are not mixed with a dropped reply.
    access.onSend = nullptr;

    access.failSendOf = Id::patternInfo;
    EXPECT_EQ (write(), "Error_UsbFailedToSendSeqInfo");
    access.failSendOf = Id::patternData;
    EXPECT_EQ (write(), "Error_UsbFailedToSendSeqData");
}
