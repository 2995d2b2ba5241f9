/*
 * Feeds BulkInReader from a simulated bulk endpoint and checks that it splits whole packets into
 * the units asked for and loses no byte. PacketEndpoint hands out packets of listed sizes filled
 * with a running count, so every unit's expected contents follow from the bytes read so far.
 * Packet mode returns units padded with zeros when a packet runs short, and raw mode returns exact
 * byte counts, keeping any surplus for the next read. A second test checks the read results for
 * silence, a failed endpoint and a raw read that runs out of bytes.
 */
#include "TestSupport.h"

#include "device/transport/LibUsbDriver.h"

#include <gtest/gtest.h>

#include <deque>
#include <numeric>

using TestSupport::Bytes;
using Mode = UsbDriver::ReadMode;

namespace
{
// An endpoint that delivers packets of the given sizes, cut from the bytes
// 1, 2, 3, ... in turn. Like a USB transfer, it takes packets until the
// length asked for is filled or a packet comes short; a packet larger than
// the space left overflows the transfer, which then fails.
struct PacketEndpoint
{
    // A packet smaller than this ends a transfer, as a short packet does on a real bulk endpoint.
    int packetSize;
    std::deque<int> packets;
    // Runs on across transfers and wraps after 255 through the uint8_t cast, so the bytes of
    // separate reads continue one another.
    int nextByte = 1;
    // Counts transfers that were offered less space than the next packet needs; the tests expect
    // none.
    int overflows = 0;

    // Returns the bytes filled, 0 when no packets are left and -1 on overflow; with packets of
    // 512, 512 and 100 and a length of 2048 it fills 1124 and stops at the short packet.
    int transfer (uint8_t* dest, int length)
    {
        int filled = 0;

        while (! packets.empty() && filled < length)
        {
            const int size = packets.front();

            if (size > length - filled)
            {
                ++overflows;
                return -1;
            }

            packets.pop_front();
            for (int i = 0; i < size; ++i)
                dest[filled++] = (uint8_t) nextByte++;

            if (size < packetSize)
                break;
        }

        return filled;
    }
};

struct Read
{
    Mode mode;
    int count;
    // Bytes from realBytes up to count are expected to be zero.
    int realBytes;   // the rest of the unit is zero padding
};

struct ReadCase
{
    const char* what;
    int packetSize;
    std::vector<int> packets;
    std::vector<Read> reads;
};

// In "a short packet ends a unit" the first unit takes bytes 1 to 64 of the 100-byte packet, the
// second gets the remaining 36 plus 28 zeros, and the third is the whole 64-byte packet. In "the
// surplus of a bulk read is kept" two 512 packets serve 1000 bytes, and the 24 left over come
// before the 100 of the last packet, making the 124.
const ReadCase readCases[] = {
    { "full-speed units", 64, { 64, 64 }, { { Mode::packets, 64, 64 }, { Mode::packets, 64, 64 } } },
    { "one high-speed packet holds eight units", 512, { 512 },
      std::vector<Read> (8, Read { Mode::packets, 64, 64 }) },
    { "a short packet ends a unit", 512, { 100, 64 },
      { { Mode::packets, 64, 64 }, { Mode::packets, 64, 36 }, { Mode::packets, 64, 64 } } },
    { "bulk bytes after a marker in the same packet", 512, { 512 }, { { Mode::packets, 64, 64 }, { Mode::raw, 448, 448 } } },
    { "the surplus of a bulk read is kept", 512, { 512, 512, 100 }, { { Mode::raw, 1000, 1000 }, { Mode::raw, 124, 124 } } },
    { "raw counts below a packet", 64, { 64 }, { { Mode::raw, 10, 10 }, { Mode::raw, 54, 54 } } },
};
}

TEST (BulkInReader, ReadsWholePacketsAndLosesNoByte)
{
    for (const auto& c : readCases)
    {
        PacketEndpoint endpoint { c.packetSize, { c.packets.begin(), c.packets.end() } };
        // The reader's third transfer argument is not used by this endpoint.
        BulkInReader reader (c.packetSize, [&] (uint8_t* dest, int length, int) { return endpoint.transfer (dest, length); });
        uint8_t expected = 1;

        for (size_t r = 0; r < c.reads.size(); ++r)
        {
            const auto& read = c.reads[r];
            // Prefilling with 0xee shows that the reader writes zeros into the padding instead of
            // leaving the buffer untouched.
            Bytes unit ((size_t) read.count, 0xee);
            ASSERT_EQ (reader.read (unit.data(), read.count, read.mode, 10, [] { return true; }),
                       UsbDriver::ReadResult::complete) << c.what << ", read " << r;

            Bytes wanted ((size_t) read.count, 0);
            // Expected bytes continue from where the previous read ended, so any lost or repeated
            // byte shifts every later unit.
            std::iota (wanted.begin(), wanted.begin() + read.realBytes, expected);
            expected = (uint8_t) (expected + read.realBytes);
            EXPECT_EQ (unit, wanted) << c.what << ", read " << r;
        }

        EXPECT_EQ (endpoint.overflows, 0) << c.what;
        // An empty queue means the reader used every packet the endpoint held.
        EXPECT_TRUE (endpoint.packets.empty()) << c.what;
    }
}

TEST (BulkInReader, TellsSilenceFromFailure)
{
    const struct
    {
        const char* what;
        Mode mode;
        int count;
        std::vector<int> packets;
        // The transfer whose index equals this value returns -1 instead of reading the endpoint.
        int failAfter;   // transfers before the endpoint fails; -1: never
        UsbDriver::ReadResult expected;
    } cases[] = {
        { "silence", Mode::packets, 64, {}, -1, UsbDriver::ReadResult::nothing },
        { "a failed endpoint", Mode::packets, 64, {}, 0, UsbDriver::ReadResult::failed },
        { "a stop while bulk bytes are missing", Mode::raw, 100, { 64 }, -1, UsbDriver::ReadResult::failed },
        { "a failure while bulk bytes are missing", Mode::raw, 100, { 64 }, 1, UsbDriver::ReadResult::failed },
    };

    for (const auto& c : cases)
    {
        PacketEndpoint endpoint { 64, { c.packets.begin(), c.packets.end() } };
        int transfers = 0;
        BulkInReader reader (64, [&] (uint8_t* dest, int length, int)
        {
            return transfers++ == c.failAfter ? -1 : endpoint.transfer (dest, length);
        });

        Bytes unit ((size_t) c.count);
        EXPECT_EQ (reader.read (unit.data(), c.count, c.mode, 10, [] { return true; }), c.expected) << c.what;
    }
}
