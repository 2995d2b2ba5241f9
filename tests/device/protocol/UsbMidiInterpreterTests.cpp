/*
 * Tests for both directions of UsbMidiInterpreter. makePackets splits a message into four-byte
 * packets whose first byte holds the cable in its upper half and the code index in its lower half.
 * processPackets reads such packets back, rebuilds system exclusive messages separately for each
 * cable, and passes short messages on. Every result reaches the Recorder callback, which logs the
 * calls in order. The constructor takes the callback, the cable, a flag saying whether the
 * incomplete tail of a block is dropped, and optionally a bound on message length.
 */
#include "TestSupport.h"

#include "device/protocol/UsbMidiInterpreter.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// Records every call of the interpreter.
struct Recorder : public UsbMidiInterpreterCallback
{
    struct SysExReport
    {
        // Holds the buffer so far, starting from F0. complete is false for a growing report made
        // at an interval.
        Bytes bytes;
        bool complete;
        int cable;
    };

    struct ShortMessage
    {
        Bytes bytes;
        int cable;
    };

    void handleShortMessage (const juce::MidiMessage& message, int cable) override
    {
        const auto* raw = message.getRawData();
        // Records the raw bytes and the cable, so that tests can check exactly how many bytes each
        // code index produced.
        shortMessages.push_back ({ Bytes (raw, raw + message.getRawDataSize()), cable });
    }

    // The interpreter reads this after construction, so tests can change the value between calls.
    // Zero or a negative value means no growing reports.
    int getSysExNotifyInterval() override { return interval; }

    void handleSysExData (const uint8_t* data, int length, bool complete, int cable) override
    {
        sysEx.push_back ({ Bytes (data, data + length), complete, cable });
    }

    std::vector<size_t> partialLengths() const
    {
        // Lengths of the growing reports only, in order; the final complete report is left out.
        std::vector<size_t> lengths;
        for (auto& report : sysEx)
            if (! report.complete)
                lengths.push_back (report.bytes.size());
        return lengths;
    }

    int interval = 64;
    std::vector<SysExReport> sysEx;
    std::vector<ShortMessage> shortMessages;
};

Bytes packetsOf (const UsbMidiInterpreter& interpreter, const Bytes& message)
{
    // Uses the default unit, which adds no padding.
    const auto block = interpreter.makePackets (message.data(), message.size());
    auto* p = static_cast<const uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

// A system exclusive message of the given length: F0, counting bytes, F7.
Bytes sysExOfLength (size_t length)
{
    // The middle bytes are i % 0x80, so none has bit 7 set or looks like a status byte, and a
    // misplaced byte shows its position.
    Bytes message (length);
    for (size_t i = 0; i < length; ++i)
        message[i] = (uint8_t) (i % 0x80);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

void process (UsbMidiInterpreter& interpreter, const Bytes& block)
{
    interpreter.processPackets (block.data(), block.size());
}
}

TEST (UsbMidiPackets, TailsOfOneTwoAndThreeBytesEndWithTheirOwnCodeIndex)
{
    // Start and continue packets use code index 4 with three bytes. A tail of 3, 2 or 1 bytes uses
    // index 7, 6 or 5, padded with zeros. Cable 1 gives the upper half 1, as in 0x17.
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    EXPECT_EQ (packetsOf (interpreter, { 0xF0, 0x42, 0x30, 0x7F, 0x10, 0xF7 }),
               (Bytes { 0x14, 0xF0, 0x42, 0x30, 0x17, 0x7F, 0x10, 0xF7 }));
    EXPECT_EQ (packetsOf (interpreter, { 0xF0, 0x42, 0x30, 0x7F, 0x45, 0x01, 0xF7 }),
               (Bytes { 0x14, 0xF0, 0x42, 0x30, 0x14, 0x7F, 0x45, 0x01, 0x15, 0xF7, 0x00, 0x00 }));
    EXPECT_EQ (packetsOf (interpreter, { 0xF0, 0x42, 0x30, 0x7F, 0xF7 }),
               (Bytes { 0x14, 0xF0, 0x42, 0x30, 0x16, 0x7F, 0xF7, 0x00 }));
    EXPECT_EQ (packetsOf (interpreter, { 0xF0, 0xF7 }), (Bytes { 0x16, 0xF0, 0xF7, 0x00 }));
    EXPECT_TRUE (packetsOf (interpreter, {}).empty());
}

TEST (UsbMidiPackets, PaddedWithZeroPacketsToWholeUnits)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);
    // unit counts bytes of packets. The five-byte message takes 8 bytes plus 56 zeros. 48 bytes
    // make 16 packets, exactly 64 bytes. 49 bytes need 17 packets (68 bytes), which is rounded up
    // to 128. Unit 0 adds nothing.
    auto padded = [&] (const Bytes& message, size_t unit)
    {
        const auto block = interpreter.makePackets (message.data(), message.size(), unit);
        const auto* p = static_cast<const uint8_t*> (block.getData());
        return Bytes (p, p + block.getSize());
    };

    EXPECT_EQ (padded ({ 0xF0, 0x42, 0x30, 0x7F, 0xF7 }, 64),
               ByteBuilder().add ({ 0x14, 0xF0, 0x42, 0x30, 0x16, 0x7F, 0xF7, 0x00 }).fill (0, 56).bytes);
    EXPECT_EQ (padded (Bytes (48, 0x01), 64).size(), 64u);   // 16 packets fill one unit exactly
    EXPECT_EQ (padded (Bytes (49, 0x01), 64).size(), 128u);
    EXPECT_EQ (padded ({ 0xF0, 0xF7 }, 0), (Bytes { 0x16, 0xF0, 0xF7, 0x00 }));
    EXPECT_TRUE (padded ({}, 64).empty());
}

TEST (UsbMidiPackets, CableNumberGoesIntoTheUpperHalfAndInvalidCablesAreZero)
{
    Recorder recorder;
    const Bytes message { 0xF0, 0x7E, 0xF7 };

    // Cables 0 to 15 are kept. 16 and -1 fall back to cable 0, so the first byte becomes 0x07.
    EXPECT_EQ (packetsOf (UsbMidiInterpreter (recorder, 15, true), message), (Bytes { 0xF7, 0xF0, 0x7E, 0xF7 }));
    EXPECT_EQ (packetsOf (UsbMidiInterpreter (recorder, 16, true), message), (Bytes { 0x07, 0xF0, 0x7E, 0xF7 }));
    EXPECT_EQ (packetsOf (UsbMidiInterpreter (recorder, -1, true), message), (Bytes { 0x07, 0xF0, 0x7E, 0xF7 }));
}

TEST (UsbMidiInterpreter, ReassemblesAMessageFromStartContinueAndEndPackets)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    // Two start-or-continue packets and an end packet of one byte produce a single complete report
    // on cable 1. The padding zeros are left out.
    process (interpreter, { 0x14, 0xF0, 0x42, 0x30, 0x14, 0x7F, 0x45, 0x01, 0x15, 0xF7, 0x00, 0x00 });

    ASSERT_EQ (recorder.sysEx.size(), 1u);
    EXPECT_EQ (recorder.sysEx[0].bytes, (Bytes { 0xF0, 0x42, 0x30, 0x7F, 0x45, 0x01, 0xF7 }));
    EXPECT_TRUE (recorder.sysEx[0].complete);
    EXPECT_EQ (recorder.sysEx[0].cable, 1);
}

TEST (UsbMidiInterpreter, MessagesOfOnePacketAreCompleteAtOnce)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    // Packets with code index 7 or 6 that begin with F0 are whole messages. The second is on cable
    // 0, and neither is treated as a short message.
    process (interpreter, { 0x17, 0xF0, 0x01, 0xF7, 0x06, 0xF0, 0xF7, 0x00 });

    ASSERT_EQ (recorder.sysEx.size(), 2u);
    EXPECT_EQ (recorder.sysEx[0].bytes, (Bytes { 0xF0, 0x01, 0xF7 }));
    EXPECT_EQ (recorder.sysEx[1].bytes, (Bytes { 0xF0, 0xF7 }));
    EXPECT_EQ (recorder.sysEx[1].cable, 0);
    EXPECT_TRUE (recorder.shortMessages.empty());
}

TEST (UsbMidiInterpreter, AMessageSplitAcrossTwoReadsIsReportedOnceComplete)
{
    Recorder recorder;
    recorder.interval = 0;
    UsbMidiInterpreter interpreter (recorder, 1, true);
    // 100 bytes need 34 packets (136 bytes), so the first call carries 16 of them. With interval 0
    // nothing is reported until F7 arrives in the second call, which shows the buffer survives
    // from one call to the next.
    const auto message = sysExOfLength (100);
    const auto packets = packetsOf (interpreter, message);

    process (interpreter, Bytes (packets.begin(), packets.begin() + 64));
    EXPECT_TRUE (recorder.sysEx.empty());
    process (interpreter, Bytes (packets.begin() + 64, packets.end()));

    ASSERT_EQ (recorder.sysEx.size(), 1u);
    EXPECT_EQ (recorder.sysEx[0].bytes, message);
    EXPECT_TRUE (recorder.sysEx[0].complete);
}

TEST (UsbMidiInterpreter, GrowingMessageIsReportedEachTimeItPassesAnotherInterval)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);
    // The buffer grows by 3 bytes per packet and is reported when it first passes each multiple of
    // 64: at 66, then 129, then 192. The complete report follows at 200.
    const auto message = sysExOfLength (200);

    process (interpreter, packetsOf (interpreter, message));

    EXPECT_EQ (recorder.partialLengths(), (std::vector<size_t> { 66, 129, 192 }));
    ASSERT_EQ (recorder.sysEx.size(), 4u);
    EXPECT_EQ (recorder.sysEx[1].bytes, Bytes (message.begin(), message.begin() + 129));
    EXPECT_TRUE (recorder.sysEx[3].complete);
    EXPECT_EQ (recorder.sysEx[3].bytes, message);
}

TEST (UsbMidiInterpreter, NoPartialReportsWithoutAnInterval)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    // The interval is set after construction, and neither 0 nor -5 produces a growing report.
    for (int interval : { 0, -5 })
    {
        recorder.interval = interval;
        recorder.sysEx.clear();
        process (interpreter, packetsOf (interpreter, sysExOfLength (200)));

        ASSERT_EQ (recorder.sysEx.size(), 1u);
        EXPECT_TRUE (recorder.sysEx[0].complete);
    }
}

TEST (UsbMidiInterpreter, CablesInterleaveWithoutMixingTheirBuffers)
{
    Recorder recorder;
    recorder.interval = 0;
    // The interpreter's own cable 0 does not filter what it reads. Cable 2 finishes first and is
    // reported first, and cable 1's bytes stay intact across the interleaving.
    UsbMidiInterpreter interpreter (recorder, 0, true);

    process (interpreter, { 0x14, 0xF0, 0x01, 0x02,
                            0x24, 0xF0, 0x11, 0x12,
                            0x14, 0x03, 0x04, 0x05,
                            0x25, 0xF7, 0x00, 0x00,
                            0x16, 0x06, 0xF7, 0x00 });

    ASSERT_EQ (recorder.sysEx.size(), 2u);
    EXPECT_EQ (recorder.sysEx[0].cable, 2);
    EXPECT_EQ (recorder.sysEx[0].bytes, (Bytes { 0xF0, 0x11, 0x12, 0xF7 }));
    EXPECT_EQ (recorder.sysEx[1].cable, 1);
    EXPECT_EQ (recorder.sysEx[1].bytes, (Bytes { 0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xF7 }));
}

TEST (UsbMidiInterpreter, TrailingPartOfABlockIsDroppedOrKeptAsAsked)
{
    // 60 zero bytes plus one whole packet make 64 bytes, leaving 2 bytes of an unfinished packet.
    // When dropping, those bytes and the two-byte call that follows are lost. When keeping, they
    // wait until four bytes are there.
    const auto block = ByteBuilder().fill (0, 60).add ({ 0x17, 0xF0, 0x01, 0xF7, 0x17, 0xF0 }).bytes;
    ASSERT_EQ (block.size(), 66u);

    Recorder dropping;
    UsbMidiInterpreter droppingInterpreter (dropping, 1, true);
    process (droppingInterpreter, block);
    process (droppingInterpreter, { 0x02, 0xF7 });
    EXPECT_EQ (dropping.sysEx.size(), 1u);

    Recorder keeping;
    UsbMidiInterpreter keepingInterpreter (keeping, 1, false);
    process (keepingInterpreter, block);
    process (keepingInterpreter, { 0x02 });
    EXPECT_EQ (keeping.sysEx.size(), 1u);
    process (keepingInterpreter, { 0xF7 });
    ASSERT_EQ (keeping.sysEx.size(), 2u);
    EXPECT_EQ (keeping.sysEx[1].bytes, (Bytes { 0xF0, 0x02, 0xF7 }));
}

TEST (UsbMidiInterpreter, ZeroAndReservedPacketsAreIgnored)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    // Zero packets, reserved code index 1 (0x11), and code index 0 on cable 3 (0x30) are skipped
    // even when they carry F0 F7. A null pointer with a length reads nothing.
    process (interpreter, ByteBuilder().fill (0, 64).add ({ 0x11, 0x90, 0x40, 0x40, 0x30, 0xF0, 0xF7, 0x00 }).bytes);
    interpreter.processPackets (nullptr, 16);

    EXPECT_TRUE (recorder.sysEx.empty());
    EXPECT_TRUE (recorder.shortMessages.empty());
}

TEST (UsbMidiInterpreter, ShortMessagesCarryTheByteCountOfTheirCodeIndex)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    // The number of bytes passed on follows the code index: 9 gives 3, C gives 2, F gives 1, 5
    // gives 1 outside a message, and 2 gives 2. Padding bytes such as 0x77 and 0x55 are left out.
    process (interpreter, { 0x19, 0x90, 0x3C, 0x64,     // note on
                            0x3C, 0xC0, 0x05, 0x77,     // program change: 2 bytes
                            0x0F, 0xF8, 0x55, 0x55,     // clock: 1 byte
                            0x05, 0xF6, 0x00, 0x00,     // system common of one byte outside SysEx
                            0x02, 0xF3, 0x01, 0x00 });  // song select

    ASSERT_EQ (recorder.shortMessages.size(), 5u);
    EXPECT_EQ (recorder.shortMessages[0].bytes, (Bytes { 0x90, 0x3C, 0x64 }));
    EXPECT_EQ (recorder.shortMessages[0].cable, 1);
    EXPECT_EQ (recorder.shortMessages[1].bytes, (Bytes { 0xC0, 0x05 }));
    EXPECT_EQ (recorder.shortMessages[1].cable, 3);
    EXPECT_EQ (recorder.shortMessages[2].bytes, (Bytes { 0xF8 }));
    EXPECT_EQ (recorder.shortMessages[3].bytes, (Bytes { 0xF6 }));
    EXPECT_EQ (recorder.shortMessages[4].bytes, (Bytes { 0xF3, 0x01 }));
    EXPECT_TRUE (recorder.sysEx.empty());
}

TEST (UsbMidiInterpreter, SingleByteEndPacketInsideAMessageEndsIt)
{
    Recorder recorder;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    // Inside a message, code index 5 carrying F7 ends that message and is not reported as a short
    // message.
    process (interpreter, { 0x14, 0xF0, 0x01, 0x02, 0x15, 0xF7, 0x00, 0x00 });

    ASSERT_EQ (recorder.sysEx.size(), 1u);
    EXPECT_EQ (recorder.sysEx[0].bytes, (Bytes { 0xF0, 0x01, 0x02, 0xF7 }));
    EXPECT_TRUE (recorder.shortMessages.empty());
}

TEST (UsbMidiInterpreter, ANewStartDropsAMessageThatNeverEnded)
{
    Recorder recorder;
    recorder.interval = 0;
    UsbMidiInterpreter interpreter (recorder, 1, true);

    // The second F0 on the same cable discards the three bytes already buffered, and only the
    // second message is reported.
    process (interpreter, { 0x14, 0xF0, 0x42, 0x30,         // cut off: the cable was pulled
                            0x14, 0xF0, 0x42, 0x31,
                            0x16, 0x7F, 0xF7, 0x00 });

    ASSERT_EQ (recorder.sysEx.size(), 1u);
    EXPECT_EQ (recorder.sysEx[0].bytes, (Bytes { 0xF0, 0x42, 0x31, 0x7F, 0xF7 }));
}

TEST (UsbMidiInterpreter, ResetForgetsHalfAMessageAndHalfAPacket)
{
    Recorder recorder;
    recorder.interval = 0;
    // Because tails are kept, 0x16 waits as part of a packet. Without reset, it would join the
    // next call's first three bytes to form a bogus packet.
    UsbMidiInterpreter interpreter (recorder, 1, false);

    process (interpreter, { 0x14, 0xF0, 0x42, 0x30, 0x16 });
    interpreter.reset();
    process (interpreter, { 0x17, 0xF0, 0x01, 0xF7 });

    ASSERT_EQ (recorder.sysEx.size(), 1u);
    EXPECT_EQ (recorder.sysEx[0].bytes, (Bytes { 0xF0, 0x01, 0xF7 }));
}

TEST (UsbMidiInterpreter, AMessageWithoutEndIsAbandonedAtTheLengthBound)
{
    Recorder recorder;
    recorder.interval = 4;
    // With a bound of 9, growing reports come at 6 and 9, passing 4 and 8. Reaching 12 goes over
    // the bound, so the message is dropped without a complete report, and its bytes through F7 are
    // ignored. The next five-byte message fits and is reported complete; the last case shows that
    // a start packet also ends the dropping.
    UsbMidiInterpreter interpreter (recorder, 1, true, 9);

    process (interpreter, { 0x14, 0xF0, 0x00, 0x00, 0x14, 0x01, 0x02, 0x03, 0x14, 0x04, 0x05, 0x06 });
    EXPECT_EQ (recorder.partialLengths(), (std::vector<size_t> { 6, 9 }));

    // one packet too many: the message is dropped up to its end
    process (interpreter, { 0x14, 0x07, 0x08, 0x09, 0x14, 0x0A, 0x0B, 0x0C, 0x16, 0x0D, 0xF7, 0x00 });
    EXPECT_EQ (recorder.sysEx.size(), 2u);

    process (interpreter, { 0x14, 0xF0, 0x05, 0x06, 0x16, 0x07, 0xF7, 0x00 });
    ASSERT_EQ (recorder.sysEx.size(), 3u);
    EXPECT_EQ (recorder.sysEx[2].bytes, (Bytes { 0xF0, 0x05, 0x06, 0x07, 0xF7 }));
    EXPECT_TRUE (recorder.sysEx[2].complete);

    // a start byte ends the dropping as well
    process (interpreter, ByteBuilder().add ({ 0x14, 0xF0, 0x00, 0x00 }).fill (0x14, 1).fill (0, 3)
                                       .fill (0x14, 1).fill (0, 3).fill (0x14, 1).fill (0, 3)
                                       .add ({ 0x17, 0xF0, 0x09, 0xF7 }).bytes);
    EXPECT_EQ (recorder.sysEx.back().bytes, (Bytes { 0xF0, 0x09, 0xF7 }));
    EXPECT_TRUE (recorder.sysEx.back().complete);
}
