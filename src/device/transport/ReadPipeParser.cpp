/*
 * Sorts the bytes of the read pipe into two kinds: 64-byte units of USB-MIDI packets, which go to
 * the interpreter, and raw bulk bytes, which go straight into a buffer sized to the awaited reply.
 * The user calls nextRead, reads there and hands the result to take. take then feeds the unit to
 * the interpreter, switches to bulk mode on a marker, or advances the bulk fill. The interpreter
 * calls back handleSysExData, which matches the first expected id, reports progress and delivers
 * the reply. All other complete messages go to the receiver. start resets the per-reply state but
 * leaves the interpreter's partial message alone.
 */
#include "device/transport/ReadPipeParser.h"

#include "device/protocol/SevenBitPacking.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int markerLength = 3;
constexpr int partialProgressStep = 1024;
}

bool ReadPipeParser::isBulkId (int id)
{
    return id == SysExCommand::patternData || id == SysExCommand::sampleData;
}

bool ReadPipeParser::isBulkMarker (const uint8_t* unit)
{
    // Exactly three 0xFF bytes followed by 61 zero bytes; any other byte makes it an ordinary
    // packet unit.
    for (int i = 0; i < unitSize; ++i)
        if (unit[i] != (i < markerLength ? 0xff : 0x00))
            return false;

    return true;
}

juce::MemoryBlock ReadPipeParser::makeBulkMarker()
{
    // The block is zero-filled on construction, so only the first three bytes need setting.
    juce::MemoryBlock marker ((size_t) unitSize, true);
    std::memset (marker.getData(), 0xff, markerLength);
    return marker;
}

int ReadPipeParser::expectedMessageSize (int id, int dataSize)
{
    // Bulk ids take the data size itself, clamped to 0, since their raw bytes carry no SysEx
    // framing; ids out of range give 0, meaning unknown.
    if (id == SysExCommand::deviceInquiryRequest)
        return 6;
    if (id == SysExCommand::deviceInquiryReply)
        return 15;
    if (isBulkId (id))
        return std::max (dataSize, 0);
    if (id < 0 || id >= SysExCommand::numMessageIds)
        return 0;

    // F0, manufacturer, channel, product, function, the header fields, the
    // packed data and F7.
    const auto& layout = SysExCommand::getLayout (id);
    // For example, a layout with only bank and size fields gives 6 + 1 + 3 = 10, plus the packed
    // data.
    int size = 6 + (layout.bank ? 1 : 0) + (layout.sample ? 1 : 0) + (layout.pattern ? 1 : 0)
             + (layout.words ? 6 : 0) + (layout.option ? 1 : 0) + (layout.size ? 3 : 0);

    if (dataSize > 0)
        size += (int) SevenBitPacking::packedSize ((size_t) dataSize);

    return size;
}

ReadPipeParser::ReadPipeParser (Receiver& receiverToUse)
    : receiver (receiverToUse),
      interpreter (*this, 1, true)
{
}

void ReadPipeParser::start (const Expectation& expected)
{
    expectation = expected;
    ended = false;
    replyMatched = false;
    progressMark = 0;
    bulkMode = false;
    bulkBuffer.reset();
    bulkFill = 0;
}

ReadPipeParser::Read ReadPipeParser::nextRead()
{
    if (! bulkMode)
        return { unit.data(), unitSize, UsbDriver::ReadMode::packets };

    // Bulk bytes go straight into the bulk buffer, in pieces.
    const int remaining = (int) bulkBuffer.getSize() - bulkFill;
    // A 40000-byte reply is read as 16384, 16384, then 7232 bytes.
    return { static_cast<uint8_t*> (bulkBuffer.getData()) + bulkFill, std::min (bulkBufferSize, remaining),
             UsbDriver::ReadMode::raw };
}

void ReadPipeParser::take (const Read& read)
{
    if (bulkMode)
    {
        advanceBulk (read.count);
    }
    else if (isBulkMarker (unit.data()) && expectation.awaitingReply)
    {
        // Listening, a marker would end the reader with a reply nobody
        // waits for; it is read as the packets it is.
        bulkMode = true;
        // A size of 0 or less gives an empty buffer, so the check below finishes the bulk reply in
        // this same call.
        bulkBuffer.setSize ((size_t) std::max (expectation.size, 0));
        bulkFill = 0;
        receiver.bytesArrived();
    }
    else
    {
        interpreter.processPackets (unit.data(), (size_t) unitSize);
    }

    // Checked after every take so the reply is delivered in the call that brings its last byte.
    if (bulkMode && bulkFill >= (int) bulkBuffer.getSize())
        finishBulk();
}

int ReadPipeParser::bulkReplyId() const
{
    return expectation.ids.empty() ? 0 : expectation.ids.front();
}

void ReadPipeParser::advanceBulk (int count)
{
    receiver.bytesArrived();
    const int before = bulkFill;
    bulkFill += count;

    // Progress once per 16384 bytes; the end is reported by finishBulk.
    if (bulkFill < (int) bulkBuffer.getSize() && bulkFill / bulkBufferSize > before / bulkBufferSize)
    {
        progressMark = bulkFill;
        receiver.replyProgress (bulkReplyId(), (double) bulkFill / (double) bulkBuffer.getSize());
    }
}

void ReadPipeParser::finishBulk()
{
    auto command = std::make_unique<SysExCommand> (bulkReplyId());
    // Bulk replies carry no id of their own, so the first expected id names them.
    command->data.swapWith (bulkBuffer);
    bulkBuffer.reset();
    bulkMode = false;
    ended = true;
    receiver.replyArrived (std::move (command));
    receiver.replyProgress (bulkReplyId(), 1.0);
}

bool ReadPipeParser::isExpected (int id) const
{
    return std::find (expectation.ids.begin(), expectation.ids.end(), id) != expectation.ids.end();
}

void ReadPipeParser::handleSysExData (const uint8_t* data, int length, bool complete, int)
{
    receiver.bytesArrived();

    // Listening, only complete messages matter, and they count as limited.
    if (! expectation.awaitingReply)
    {
        if (complete)
            pass (data, length, true);
        return;
    }

    if (! replyMatched)
    {
        const int id = SysExCommand::identify (data, (size_t) length);

        if (id == SysExCommand::none || ! isExpected (id))
        {
            if (complete)
                pass (data, length, false);
            return;
        }

        // Later pieces of the same message skip identification; only start clears this flag.
        replyMatched = true;
        matchedId = id;

        // A size already known from the expectation is the better divisor.
        if (expectation.size <= 0)
            expectation.size = expectedMessageSize (id, 0);
    }

    if (complete)
    {
        auto command = std::make_unique<SysExCommand>();
        // A reply that fails to decode still ends reading, arriving as null.
        receiver.replyArrived (command->decode (data, (size_t) length) ? std::move (command) : nullptr);
        receiver.replyProgress (matchedId, 1.0);
        ended = true;
        return;
    }

    // The interpreter reports every 64 bytes, but progress is sent only when length crosses a 1024
    // boundary: 1024 to 2048 reports, 1024 to 1600 does not.
    if (expectation.size > 0 && length / partialProgressStep > progressMark / partialProgressStep)
    {
        progressMark = length;
        receiver.replyProgress (matchedId, (double) length / expectation.size);
    }
}

void ReadPipeParser::pass (const uint8_t* data, int length, bool limited)
{
    auto command = std::make_unique<SysExCommand>();

    // Messages that do not decode are dropped without notice.
    if (command->decode (data, (size_t) length))
        receiver.messageArrived (std::move (command), limited);
}
