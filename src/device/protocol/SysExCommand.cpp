/*
 * Converts between the named fields of a SysExCommand and the device's system exclusive bytes.
 * encode writes the header, the function byte from the layout table, the optional fields the
 * layout names, the data packed into seven-bit bytes, and F7. decodeDeviceMessage reads the same
 * fields in the same order, so encodeHeader, decodeDeviceMessage and the table have to change
 * together. identify looks only at the bytes up to the function byte, so it also works on a
 * message that is still arriving. The universal inquiry request and reply do not use the table:
 * they are sent as fixed arrays and parsed by decodeUniversalMessage.
 */
#include "device/protocol/SysExCommand.h"

#include "device/protocol/SevenBitPacking.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t sysExStart = 0xf0;
constexpr uint8_t sysExEnd = 0xf7;
constexpr uint8_t manufacturerId = 0x42;
constexpr uint8_t channelBase = 0x30;
constexpr uint8_t productId = 0x7f;
constexpr uint8_t universalNonRealTime = 0x7e;
constexpr uint8_t generalInformation = 0x06;
constexpr uint8_t inquiryRequestSubId = 0x01;
constexpr uint8_t inquiryReplySubId = 0x02;
// This bit is ORed into a sample or pattern number byte when the flag is allowed. The largest
// number is 35, which stays below it, so decoding can strip the flag with the mask 0x3f.
constexpr uint8_t markBit = 0x40;

// Bytes from the manufacturer id to the function byte.
constexpr size_t functionOffset = 3;

// These short names keep each row of the table on one readable line.
constexpr bool n = false;
constexpr bool y = true;

// Indexed by MessageId, so each row's position must match its enum value. Columns follow the field
// order of Layout. identify returns the first row whose function byte matches.
constexpr SysExCommand::Layout layouts[SysExCommand::numMessageIds] = {
    // function, bank, sample, pattern, 0x40 allowed, 3 words, size, option
    { 0x10, n, n, n, n, n, n, n },
    { 0x16, n, y, n, y, n, n, n },
    { 0x13, n, n, y, y, n, n, n },
    { 0x1c, y, n, n, n, n, n, n },
    { 0x1d, n, n, n, n, n, n, n },
    { 0x14, n, y, n, n, n, n, n },
    { 0x15, n, n, n, n, n, n, n },
    { 0x1f, n, n, n, n, n, n, n },
    { 0x40, n, n, n, n, n, n, n },
    { 0x42, n, y, n, y, n, n, n },
    { 0x43, n, n, y, y, n, y, n },
    { 0x4c, y, n, n, n, n, n, n },
    { 0x4d, n, n, n, n, n, n, n },
    { 0x4f, n, n, n, n, n, n, n },
    { 0x44, n, y, n, n, n, n, n },
    { 0x45, n, n, n, n, n, n, n },
    { 0x0e, n, n, n, n, n, n, n },
    { 0x51, n, n, n, n, n, n, n },
    { 0x11, n, n, n, n, n, n, n },
    { 0x41, n, n, n, n, y, n, n },
    { 0x1a, n, n, n, n, n, n, y },
    { 0x4a, y, n, n, n, n, n, n },
    { 0x21, n, n, n, n, n, n, n },
    { 0x22, n, n, n, n, n, n, n },
    { 0x23, n, n, n, n, n, n, n },
    { 0x24, n, n, n, n, n, n, n },
    { 0x26, n, n, n, n, n, n, n },
    { 0x27, n, n, n, n, n, n, n },
    { 0x28, n, n, n, n, n, n, n },
    { 0x29, n, n, n, n, n, n, n },
    { 0x00, n, n, n, n, n, n, n },   // universal device inquiry request
    { 0x00, n, n, n, n, n, n, n },   // universal device inquiry reply
};

// Sent byte for byte by encode, whatever the command's channel and fields hold.
constexpr uint8_t inquiryRequestMessage[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
constexpr uint8_t inquiryReplyMessage[] = { 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x42, 0x7f,
                                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf7 };

// The bulk messages carry one zero byte before their (unused) size field.
bool hasBulkPadByte (int id)
{
    // In the header this byte sits after the option byte and before the three size bytes, on both
    // the encoding and the decoding side.
    return id == SysExCommand::patternData || id == SysExCommand::sampleData;
}

// Out-of-range numbers are clamped rather than rejected. For example, sample 40 with maximum 35
// gives 35, and with mark set it becomes 35 | 0x40.
uint8_t numberByte (int number, int maximum, bool mark)
{
    return (uint8_t) (std::clamp (number, 0, maximum) | (mark ? markBit : 0));
}

// Reads header fields one byte at a time without passing the end.
struct FieldReader
{
    const uint8_t* bytes;
    size_t position;
    size_t end;

    // Returns false instead of reading past end, so every header read on a short message turns
    // into a failed decode.
    bool next (uint8_t& byte)
    {
        if (position >= end)
            return false;

        byte = bytes[position++];
        return true;
    }
};

bool allSevenBit (const uint8_t* bytes, size_t start, size_t end)
{
    // The range runs from start to end, so the F0 and F7 framing bytes are never checked.
    return std::all_of (bytes + start, bytes + end, [] (uint8_t b) { return b < 0x80; });
}
}

// An id outside 0 to numMessageIds - 1 becomes none, so encode returns an empty block for it.
SysExCommand::SysExCommand (int id)
    : messageId (id >= 0 && id < numMessageIds ? id : none)
{
}

SysExCommand::SysExCommand (int id, const void* rawBytes, size_t size)
    : SysExCommand (id)
{
    // With a null pointer the data block stays empty, whatever size is given.
    if (rawBytes != nullptr)
        data.replaceAll (rawBytes, size);
}

const SysExCommand::Layout& SysExCommand::getLayout (int id)
{
    jassert (id >= 0 && id < numMessageIds);
    // Debug builds stop on a bad id. Other builds clamp it, so an out-of-range id reads the first
    // or last row.
    return layouts[std::clamp (id, 0, numMessageIds - 1)];
}

juce::MemoryBlock SysExCommand::encode() const
{
    if (messageId == deviceInquiryRequest)
        return { inquiryRequestMessage, sizeof (inquiryRequestMessage) };

    if (messageId == deviceInquiryReply)
        return { inquiryReplyMessage, sizeof (inquiryReplyMessage) };

    if (messageId == none)
        return {};

    const auto header = encodeHeader();
    const size_t packedBytes = SevenBitPacking::packedSize (data.getSize());
    // The extra byte holds the F7 written after the packed data.
    juce::MemoryBlock message (header.size() + packedBytes + 1);
    auto* out = static_cast<uint8_t*> (message.getData());

    std::memcpy (out, header.data(), header.size());
    // The whole data block is packed whatever the dataSize field says; the two are set
    // independently.
    SevenBitPacking::pack (static_cast<const uint8_t*> (data.getData()), data.getSize(), out + header.size());
    out[header.size() + packedBytes] = sysExEnd;
    return message;
}

std::vector<uint8_t> SysExCommand::encodeHeader() const
{
    const auto& layout = getLayout (messageId);
    // The low four bits of the channel go into the second byte, so channel 18 is sent as 0x32.
    std::vector<uint8_t> header { sysExStart, manufacturerId, (uint8_t) (channelBase | (channel & 0x0f)),
                                  productId, layout.function };

    if (layout.bank)
        header.push_back (numberByte (bankNumber, maxBankNumber, false));

    if (layout.sample)
        header.push_back (numberByte (sampleNumber, maxSampleNumber, layout.markAllowed && markFlag));

    if (layout.pattern)
        header.push_back (numberByte (patternNumber, maxPatternNumber, layout.markAllowed && markFlag));

    if (layout.words)
    {
        // 14-bit words, low seven bits first; negative values in two's complement
        for (int word : { word1, word2, word3 })
        {
            // For example, 300 is sent as 0x2c then 0x02.
            header.push_back ((uint8_t) (word & 0x7f));
            header.push_back ((uint8_t) ((word >> 7) & 0x7f));
        }
    }

    if (layout.option)
        header.push_back ((uint8_t) std::clamp (optionByte, 0, 1));

    if (hasBulkPadByte (messageId))
        header.push_back (0);

    if (layout.size)
    {
        // The size is sent as 2 + 7 + 7 bits, high part first. For example, 20000 becomes 0x01,
        // 0x1c, 0x20, and decoding gives 16384 + 28 * 128 + 32 = 20000.
        header.push_back ((uint8_t) ((dataSize >> 14) & 0x03));
        header.push_back ((uint8_t) ((dataSize >> 7) & 0x7f));
        header.push_back ((uint8_t) (dataSize & 0x7f));
    }

    return header;
}

int SysExCommand::identify (const void* message, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*> (message);

    if (bytes == nullptr || length < 4)
        return none;

    // The leading F0 is optional, so both framed and unframed headers give the same offsets.
    const size_t start = bytes[0] == sysExStart ? 1 : 0;
    const size_t functionIndex = start + functionOffset;

    // Even four bytes can fall short here: F0 42 3n 7F has no function byte yet.
    if (functionIndex >= length)
        return none;

    const uint8_t function = bytes[functionIndex];

    // For the universal message, the byte at the function offset is the sub-id, not a function
    // byte.
    if (bytes[start] == universalNonRealTime)
    {
        if (bytes[start + 2] != generalInformation)
            return none;

        return function == inquiryRequestSubId ? deviceInquiryRequest
             : function == inquiryReplySubId   ? deviceInquiryReply
                                               : none;
    }

    // Only the 0x30 bits of the second byte are checked; its low four bits are the channel.
    if (bytes[start] != manufacturerId || (bytes[start + 1] & channelBase) != channelBase
        || bytes[start + 2] != productId)
        return none;

    for (int id = 0; id < numMessageIds; ++id)
        if (layouts[id].function == function)
            return id;

    return none;
}

bool SysExCommand::decode (const void* message, size_t length)
{
    *this = SysExCommand();
    // The fields have already been reset above, so every failed return below leaves a default
    // command.
    const auto* bytes = static_cast<const uint8_t*> (message);

    if (bytes == nullptr || length < 4)
        return false;

    const bool framed = bytes[0] == sysExStart;

    // A framed message needs at least F0, four header bytes and F7, and must end in F7. An
    // unframed one is taken as running to its last byte.
    if (framed && (length < 6 || bytes[length - 1] != sysExEnd))
        return false;

    // Between F0 and F7 every byte of a system exclusive message has bit 7
    // clear; anything else is a garbled or cut message.
    const size_t start = framed ? 1 : 0;
    const size_t end = framed ? length - 1 : length;

    if (! allSevenBit (bytes, start, end))
        return false;

    // Decoding goes into a separate object and is copied over only on success, so a message that
    // fails halfway leaves no partly filled fields.
    SysExCommand decoded;
    const bool valid = bytes[start] == universalNonRealTime
                           ? decoded.decodeUniversalMessage (bytes, start, end)
                           : decoded.decodeDeviceMessage (bytes, start, end, identify (bytes, length));

    if (valid)
        *this = std::move (decoded);

    return valid;
}

bool SysExCommand::decodeDeviceMessage (const uint8_t* bytes, size_t start, size_t end, int id)
{
    if (id == none)
        return false;

    const auto& layout = getLayout (id);
    // Reading starts right after the function byte.
    FieldReader reader { bytes, start + functionOffset + 1, end };
    uint8_t byte = 0;

    channel = bytes[start + 1] & 0x0f;

    if (layout.bank)
    {
        if (! reader.next (byte))
            return false;
        // An out-of-range number is clamped to the maximum instead of failing the decode.
        bankNumber = std::min<int> (byte, maxBankNumber);
    }

    if (layout.sample)
    {
        if (! reader.next (byte))
            return false;
        // Only the low six bits are the number. The 0x40 bit becomes the mark flag, and only for
        // layouts that allow it.
        sampleNumber = std::min (byte & 0x3f, maxSampleNumber);
        markFlag = layout.markAllowed && (byte & markBit) != 0;
    }

    if (layout.pattern)
    {
        if (! reader.next (byte))
            return false;
        patternNumber = std::min (byte & 0x3f, maxPatternNumber);
        markFlag = layout.markAllowed && (byte & markBit) != 0;
    }

    if (layout.words)
    {
        for (int* word : { &word1, &word2, &word3 })
        {
            uint8_t high = 0;
            // Each word is read low seven bits first. For example, 0x2c then 0x02 gives 300.
            if (! reader.next (byte) || ! reader.next (high))
                return false;
            *word = byte | (high << 7);
        }
    }

    if (layout.option)
    {
        if (! reader.next (byte))
            return false;
        optionByte = std::min<int> (byte, 1);
    }

    // The pad byte is only skipped. It must be present, but its value is not checked.
    if (hasBulkPadByte (id) && ! reader.next (byte))
        return false;

    if (layout.size)
    {
        uint8_t middle = 0, low = 0;
        if (! reader.next (byte) || ! reader.next (middle) || ! reader.next (low))
            return false;
        dataSize = (byte & 0x03) * 16384 + middle * 128 + low;
    }

    // Whatever follows the last header field up to end, excluding F7, is taken as packed data. It
    // may be empty.
    const size_t packedBytes = end - reader.position;
    data.setSize (SevenBitPacking::unpackedSize (packedBytes));
    SevenBitPacking::unpack (bytes + reader.position, packedBytes, static_cast<uint8_t*> (data.getData()));
    messageId = id;
    return true;
}

bool SysExCommand::decodeUniversalMessage (const uint8_t* bytes, size_t start, size_t end)
{
    // Offsets from the 7E byte: channel, 06, sub-id, then for the reply the
    // manufacturer id, family code and member code (two bytes each, low first).
    if (end < start + 4 || bytes[start + 2] != generalInformation)
        return false;

    // The universal layout is 7E, channel, 06, sub-id, so the channel comes from the byte after
    // 7E.
    channel = bytes[start + 1] & 0x0f;
    const uint8_t subId = bytes[start + 3];

    if (subId == inquiryRequestSubId)
    {
        messageId = deviceInquiryRequest;
        // messageId is set even when the length is wrong; decode throws the object away when this
        // returns false. A request must end right after its sub-id.
        return end == start + 4;
    }

    // A reply needs at least 13 bytes after the start, and the manufacturer byte must match the
    // device's.
    if (subId != inquiryReplySubId || end < start + 13 || bytes[start + 4] != manufacturerId)
        return false;

    // Two bytes each, low byte first. For example, 7F 00 gives 127.
    word1 = bytes[start + 5] + 256 * bytes[start + 6];
    word2 = bytes[start + 7] + 256 * bytes[start + 8];
    // word3 is 1 when the family code is the device's own, and 0 otherwise.
    word3 = word1 == inquiryFamilyCode ? 1 : 0;
    messageId = deviceInquiryReply;
    return true;
}
