/*
 * Tests for the seven-bit packing of binary data and for SysExCommand, which turns commands into
 * device messages and parses them back. The small helpers wrap the pointer-and-size APIs in Bytes
 * vectors so that results can be compared directly. The encodingExamples table is used twice: once
 * to check that each id's encode output matches, and once to check that decoding the same bytes
 * gives back exactly the fields that id's layout carries. For the table, commandWithAllFields sets
 * every header field, and deviceMessage adds the header for channel 2. The later tests cover
 * clamping, the inquiry messages, identify, and input that is malformed, foreign, truncated or has
 * no start byte.
 */
#include "TestSupport.h"

#include "device/protocol/SevenBitPacking.h"
#include "device/protocol/SysExCommand.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
Bytes pack (const Bytes& data)
{
    // pack writes through a raw pointer, so the vector must first be sized with packedSize; for
    // example, 8 data bytes need 10.
    Bytes packed (SevenBitPacking::packedSize (data.size()));
    SevenBitPacking::pack (data.data(), data.size(), packed.data());
    return packed;
}

Bytes unpack (const Bytes& packed)
{
    // unpackedSize gives the room needed for the output. For example, 10 packed bytes hold 8 data
    // bytes, and a single packed byte holds none.
    Bytes data (SevenBitPacking::unpackedSize (packed.size()));
    SevenBitPacking::unpack (packed.data(), packed.size(), data.data());
    return data;
}

Bytes bytesOf (const juce::MemoryBlock& block)
{
    // Copies the block's bytes into a vector so that EXPECT_EQ can compare them and print them on
    // failure.
    auto* p = static_cast<const uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

Bytes encode (const SysExCommand& command)
{
    return bytesOf (command.encode());
}

SysExCommand decoded (const Bytes& message, bool expectValid = true)
{
    SysExCommand command;
    // This uses EXPECT rather than ASSERT. A wrong validity result marks the test as failed, but
    // the command is still returned, so the caller's field checks still run. Pass false for a
    // message that must be rejected.
    EXPECT_EQ (command.decode (message.data(), message.size()), expectValid);
    return command;
}

bool decodes (const Bytes& message)
{
    // Uses a fresh command on every call, so that fields left over from an earlier decode cannot
    // affect the result.
    SysExCommand command;
    return command.decode (message.data(), message.size());
}

int identify (const Bytes& message)
{
    return SysExCommand::identify (message.data(), message.size());
}

// Every header field set, so that each layout shows which ones it sends:
// channel 2, bank 3, sample 4, pattern 5, words 1 2 3, option 1, size 300.
SysExCommand commandWithAllFields (int id)
{
    // The values differ from each other and from zero, so a field read from the wrong byte shows
    // up. Size 300 fills two of the three size bytes (0x00 0x02 0x2C).
    SysExCommand command (id);
    command.channel = 2;
    command.bankNumber = 3;
    command.sampleNumber = 4;
    command.patternNumber = 5;
    command.word1 = 1;
    command.word2 = 2;
    command.word3 = 3;
    // Set to 1 because the option goes out as at most 1 (5 encodes as 0x01). With 1, the decode
    // test gets back the same value that was encoded.
    command.optionByte = 1;
    command.dataSize = 300;
    return command;
}

struct EncodingExample
{
    int id;
    Bytes fields;   // bytes from the function byte up to F7
};

// Covers ids 0 to 29. A one-byte entry means that id sends no header field at all. Id 10 sends
// function 0x43, pattern 5, and size 300 as 0x00 0x02 0x2C (2 * 128 + 44). Id 19 sends each word
// as its low seven bits followed by its high seven bits.
const EncodingExample encodingExamples[] = {
    { 0, { 0x10 } },
    { 1, { 0x16, 0x04 } },
    { 2, { 0x13, 0x05 } },
    { 3, { 0x1C, 0x03 } },
    { 4, { 0x1D } },
    { 5, { 0x14, 0x04 } },
    { 6, { 0x15 } },
    { 7, { 0x1F } },
    { 8, { 0x40 } },
    { 9, { 0x42, 0x04 } },
    { 10, { 0x43, 0x05, 0x00, 0x02, 0x2C } },
    { 11, { 0x4C, 0x03 } },
    { 12, { 0x4D, 0x00 } },
    { 13, { 0x4F, 0x00 } },
    { 14, { 0x44, 0x04 } },
    { 15, { 0x45 } },
    { 16, { 0x0E } },
    { 17, { 0x51 } },
    { 18, { 0x11 } },
    { 19, { 0x41, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00 } },
    { 20, { 0x1A, 0x01 } },
    { 21, { 0x4A, 0x03 } },
    { 22, { 0x21 } },
    { 23, { 0x22 } },
    { 24, { 0x23 } },
    { 25, { 0x24 } },
    { 26, { 0x26 } },
    { 27, { 0x27 } },
    { 28, { 0x28 } },
    { 29, { 0x29 } },
};

// A message on channel 2 with the given bytes from the function byte on.
Bytes deviceMessage (const Bytes& fields)
{
    // The extra 5 bytes are the four header bytes plus the closing F7. The third byte, 0x32, is
    // 0x30 plus channel 2, which is why every table case decodes to channel 2.
    Bytes message (fields.size() + 5);
    const Bytes start { 0xF0, 0x42, 0x32, 0x7F };
    std::copy (start.begin(), start.end(), message.begin());
    std::copy (fields.begin(), fields.end(), message.begin() + 4);
    message.back() = 0xF7;
    return message;
}
}

TEST (SevenBitPacking, SevenBytesPackIntoEightWithTheirTopBitsFirst)
{
    // The top bits of bytes 0, 2 and 5 are set, so the leading byte is 1 + 4 + 32 = 0x25. It is
    // followed by the low seven bits of each byte in order.
    const Bytes data { 0x80, 0x01, 0xFF, 0x7F, 0x00, 0x81, 0x02 };
    const Bytes packed { 0x25, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x01, 0x02 };

    EXPECT_EQ (pack (data), packed);
    EXPECT_EQ (unpack (packed), data);
}

TEST (SevenBitPacking, ShortLastGroupAndEmptyData)
{
    // The eighth byte starts a new group on its own. Its top bit gives a leading 0x01 and its low
    // bits give 0x10, so 8 bytes pack into 10.
    const Bytes data { 0x80, 0x01, 0xFF, 0x7F, 0x00, 0x81, 0x02, 0x90 };
    const Bytes packed { 0x25, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x01, 0x02, 0x01, 0x10 };

    EXPECT_EQ (pack (data), packed);
    EXPECT_EQ (unpack (packed), data);
    EXPECT_TRUE (pack ({}).empty());
    EXPECT_TRUE (unpack ({}).empty());
    EXPECT_TRUE (unpack ({ 0x7F }).empty());    // a lone top-bits byte carries nothing
}

TEST (SevenBitPacking, EachTopBitHasItsOwnPlaceInGroupsOfEverySize)
{
    // The top bit of byte k goes to bit k of the leading byte. So 0xAA becomes 0x2A with that bit
    // set, while 0x55, whose top bit is clear, passes through unchanged. Every group size from 1
    // to 7 and every position within it is checked.
    for (size_t size = 1; size <= 7; ++size)
    {
        for (size_t k = 0; k < size; ++k)
        {
            Bytes data (size, 0x55);
            data[k] = 0xAA;
            Bytes packed (size + 1, 0x55);
            packed[0] = (uint8_t) (1 << k);
            packed[k + 1] = 0x2A;

            EXPECT_EQ (pack (data), packed) << size << " bytes, top bit of byte " << k;
            EXPECT_EQ (unpack (packed), data) << size << " bytes, top bit of byte " << k;
        }
    }

    // Bits 7 of the top-bits byte and of the data bytes are ignored.
    EXPECT_EQ (unpack ({ 0xFE, 0xFF, 0x80 }), (Bytes { 0x7F, 0x80 }));
}

TEST (SevenBitPacking, SizesFollowTheGroupsOfSeven)
{
    // 2420 bytes make 345 full groups of seven plus 5 bytes, so 345 * 8 + 6 = 2766, and
    // unpackedSize reverses this. The round trip over all 256 byte values covers every top-bit
    // pattern.
    EXPECT_EQ (SevenBitPacking::packedSize (0), 0u);
    EXPECT_EQ (SevenBitPacking::packedSize (1), 2u);
    EXPECT_EQ (SevenBitPacking::packedSize (7), 8u);
    EXPECT_EQ (SevenBitPacking::packedSize (8), 10u);
    EXPECT_EQ (SevenBitPacking::packedSize (2420), 2766u);
    EXPECT_EQ (SevenBitPacking::unpackedSize (10), 8u);
    EXPECT_EQ (SevenBitPacking::unpackedSize (2766), 2420u);

    Bytes everyValue (256);
    for (int i = 0; i < 256; ++i)
        everyValue[(size_t) i] = (uint8_t) i;
    EXPECT_EQ (unpack (pack (everyValue)), everyValue);
}

TEST (SysExCommand, NewCommandsAndIdsOutOfRange)
{
    // Only ids 0 to 31 are kept; anything else becomes none, and none encodes to an empty block.
    // The data constructor copies the bytes into data and leaves the header fields at zero.
    const SysExCommand none;
    EXPECT_EQ (none.messageId, SysExCommand::none);
    EXPECT_TRUE (none.encode().isEmpty());

    EXPECT_EQ (SysExCommand (31).messageId, 31);
    EXPECT_EQ (SysExCommand (32).messageId, SysExCommand::none);
    EXPECT_EQ (SysExCommand (-7).messageId, SysExCommand::none);

    const Bytes raw { 0x01, 0xFF, 0x80 };
    const SysExCommand bulk (SysExCommand::sampleData, raw.data(), raw.size());
    EXPECT_EQ (bulk.messageId, 13);
    EXPECT_EQ (bytesOf (bulk.data), raw);
    EXPECT_EQ (bulk.sampleNumber, 0);
    EXPECT_EQ (bulk.channel, 0);
}

TEST (SysExCommand, EachIdEncodesExactlyTheFieldsOfItsLayout)
{
    for (const auto& example : encodingExamples)
    {
        // The trace names the id on failure, because all cases run inside one test.
        SCOPED_TRACE (example.id);
        EXPECT_EQ (encode (commandWithAllFields (example.id)), deviceMessage (example.fields));
    }
}

TEST (SysExCommand, EachIdDecodesBackToItsFields)
{
    for (const auto& example : encodingExamples)
    {
        SCOPED_TRACE (example.id);
        // A field whose layout flag is off must decode as zero, so a decoder that reads a field
        // its layout lacks fails here. Of the words, only word2 is compared. Data stays empty
        // because the examples carry no body.
        const auto layout = SysExCommand::getLayout (example.id);
        const auto command = decoded (deviceMessage (example.fields));

        EXPECT_EQ (command.messageId, example.id);
        EXPECT_EQ (command.channel, 2);
        EXPECT_EQ (command.bankNumber, layout.bank ? 3 : 0);
        EXPECT_EQ (command.sampleNumber, layout.sample ? 4 : 0);
        EXPECT_EQ (command.patternNumber, layout.pattern ? 5 : 0);
        EXPECT_EQ (command.word2, layout.words ? 2 : 0);
        EXPECT_EQ (command.optionByte, layout.option ? 1 : 0);
        EXPECT_EQ (command.dataSize, layout.size ? 300 : 0);
        EXPECT_EQ (command.data.getSize(), 0u);
    }
}

TEST (SysExCommand, DataIsPackedBetweenHeaderAndEnd)
{
    // Channel 0 gives the byte 0x30. The data packs to 0x02 0x01 0x02 0x7F: only 0x82 has its top
    // bit set, which becomes bit 1 of the leading byte, and its low bits are 0x02.
    SysExCommand effect (SysExCommand::effectData);
    const Bytes data { 0x01, 0x82, 0x7F };
    effect.data.replaceAll (data.data(), data.size());

    const Bytes message { 0xF0, 0x42, 0x30, 0x7F, 0x45, 0x02, 0x01, 0x02, 0x7F, 0xF7 };
    EXPECT_EQ (encode (effect), message);
    EXPECT_EQ (bytesOf (decoded (message).data), data);
}

TEST (SysExCommand, NumbersAreClampedAndMarkedOnlyWhereAllowed)
{
    // Sample 40 is clamped to 35 (0x23), and the mark flag adds 0x40 (0x63). Parameter requests
    // send no mark, and -3 is clamped to 0. Pattern 99 becomes 15 plus the mark, giving 0x4F.
    // Channel 0x1F gives the channel byte 0x3F. Bank 9 becomes 7, and option 5 goes out as 1.
    SysExCommand header (SysExCommand::sampleHeaderRequest);
    header.sampleNumber = 40;
    EXPECT_EQ (encode (header), (Bytes { 0xF0, 0x42, 0x30, 0x7F, 0x16, 0x23, 0xF7 }));
    header.markFlag = true;
    EXPECT_EQ (encode (header), (Bytes { 0xF0, 0x42, 0x30, 0x7F, 0x16, 0x63, 0xF7 }));

    SysExCommand parameters (SysExCommand::sampleParameterRequest);
    parameters.sampleNumber = -3;
    parameters.markFlag = true;
    EXPECT_EQ (encode (parameters), (Bytes { 0xF0, 0x42, 0x30, 0x7F, 0x14, 0x00, 0xF7 }));

    SysExCommand pattern (SysExCommand::patternInfoRequest);
    pattern.patternNumber = 99;
    pattern.markFlag = true;
    pattern.channel = 0x1F;
    EXPECT_EQ (encode (pattern), (Bytes { 0xF0, 0x42, 0x3F, 0x7F, 0x13, 0x4F, 0xF7 }));

    SysExCommand bank (SysExCommand::bankRequest);
    bank.bankNumber = 9;
    EXPECT_EQ (encode (bank), (Bytes { 0xF0, 0x42, 0x30, 0x7F, 0x1C, 0x07, 0xF7 }));

    SysExCommand leave (SysExCommand::leaveBankDump);
    leave.optionByte = 5;
    EXPECT_EQ (encode (leave), (Bytes { 0xF0, 0x42, 0x30, 0x7F, 0x1A, 0x01, 0xF7 }));
}

TEST (SysExCommand, DecodedNumbersAreClampedAndMarkRead)
{
    // Here 0x7F decodes to sample 35 with the mark set. A parameter message does not read bit 6,
    // so 0x45 decodes to sample 5 with no mark. Pattern 0x54 has the mark plus 20, which is
    // clamped to 15. Bank 0x0C becomes 7, and option 2 becomes 1.
    const auto header = decoded ({ 0xF0, 0x42, 0x30, 0x7F, 0x42, 0x7F, 0xF7 });
    EXPECT_EQ (header.sampleNumber, 35);
    EXPECT_TRUE (header.markFlag);

    const auto parameters = decoded ({ 0xF0, 0x42, 0x30, 0x7F, 0x44, 0x45, 0xF7 });
    EXPECT_EQ (parameters.sampleNumber, 5);
    EXPECT_FALSE (parameters.markFlag);

    const auto info = decoded ({ 0xF0, 0x42, 0x30, 0x7F, 0x43, 0x54, 0x00, 0x00, 0x00, 0xF7 });
    EXPECT_EQ (info.patternNumber, 15);
    EXPECT_TRUE (info.markFlag);

    EXPECT_EQ (decoded ({ 0xF0, 0x42, 0x30, 0x7F, 0x4A, 0x0C, 0xF7 }).bankNumber, 7);
    EXPECT_EQ (decoded ({ 0xF0, 0x42, 0x30, 0x7F, 0x1A, 0x02, 0xF7 }).optionByte, 1);
}

TEST (SysExCommand, NegativeWordsAreSentInFourteenBitTwosComplement)
{
    // In fourteen bits, -63 is 0x3FC1, sent as the low seven bits 0x41 and then the high seven
    // bits 0x7F. Decoding does not sign-extend, so word3 comes back as 0x3FC1.
    SysExCommand change (SysExCommand::parameterChange);
    change.word1 = 0x50;
    change.word2 = 3;
    change.word3 = -63;

    EXPECT_EQ (encode (change), (Bytes { 0xF0, 0x42, 0x30, 0x7F, 0x41, 0x50, 0x00, 0x03, 0x00, 0x41, 0x7F, 0xF7 }));
    EXPECT_EQ (decoded (encode (change)).word3, 0x3FC1);
}

TEST (SysExCommand, SixteenBitSizeTravelsInThreeBytes)
{
    // 0xFFFF = 3 * 16384 + 127 * 128 + 127, so it is sent most significant first as 0x03 0x7F
    // 0x7F.
    SysExCommand info (SysExCommand::patternInfo);
    info.dataSize = 0xFFFF;

    const Bytes message { 0xF0, 0x42, 0x30, 0x7F, 0x43, 0x00, 0x03, 0x7F, 0x7F, 0xF7 };
    EXPECT_EQ (encode (info), message);
    EXPECT_EQ (decoded (message).dataSize, 0xFFFF);
}

TEST (SysExCommand, DeviceInquiryMessagesAreFixed)
{
    // The request ignores its channel and always sends 0x7F in that byte, which decodes as channel
    // 15. The reply encodes channel 0 and zeros after 0x42 0x7F. One extra byte before F7 makes a
    // request invalid.
    SysExCommand request (SysExCommand::deviceInquiryRequest);
    request.channel = 5;
    EXPECT_EQ (encode (request), (Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
    EXPECT_EQ (encode (SysExCommand (SysExCommand::deviceInquiryReply)),
               (Bytes { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 }));

    const auto decodedRequest = decoded ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 });
    EXPECT_EQ (decodedRequest.messageId, SysExCommand::deviceInquiryRequest);
    EXPECT_EQ (decodedRequest.channel, 15);
    EXPECT_FALSE (decodes ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x00, 0xF7 }));
}

TEST (SysExCommand, InquiryReplyGivesFamilyMemberAndTheMatchFlag)
{
    // word1 and word2 are read from byte pairs with the low byte first and all eight bits kept, so
    // 0x12 0x01 gives 0x0112. word3 is 1 only when the family pair reads 0x007F; with 0x007E the
    // reply is still valid but word3 is 0.
    const auto reply = decoded ({ 0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x7F, 0x00, 0x12, 0x01,
                                  0x00, 0x00, 0x00, 0x00, 0xF7 });
    EXPECT_EQ (reply.messageId, SysExCommand::deviceInquiryReply);
    EXPECT_EQ (reply.channel, 3);
    EXPECT_EQ (reply.word1, 0x007F);
    EXPECT_EQ (reply.word2, 0x0112);
    EXPECT_EQ (reply.word3, 1);

    const auto foreignFamily = decoded ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x7E, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0xF7 });
    EXPECT_EQ (foreignFamily.messageId, SysExCommand::deviceInquiryReply);
    EXPECT_EQ (foreignFamily.word1, 0x007E);
    EXPECT_EQ (foreignFamily.word3, 0);
}

TEST (SysExCommand, MalformedInquiryRepliesAreNotValid)
{
    // 14 bytes; another maker; not general information; unknown sub-id
    EXPECT_FALSE (decodes ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 }));
    EXPECT_FALSE (decodes ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x43, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 }));
    EXPECT_FALSE (decodes ({ 0xF0, 0x7E, 0x00, 0x09, 0x02, 0x42, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 }));
    EXPECT_FALSE (decodes ({ 0xF0, 0x7E, 0x00, 0x06, 0x03, 0x42, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 }));
}

TEST (SysExCommand, IdentifyNeedsOnlyTheBytesUpToTheFunction)
{
    // The header and function byte are enough to identify a message, with or without the leading
    // F0; the second case is channel 5 with a bank image. A header that stops before the function
    // byte, or a null pointer, gives none.
    EXPECT_EQ (identify ({ 0xF0, 0x42, 0x30, 0x7F, 0x45 }), SysExCommand::effectData);
    EXPECT_EQ (identify ({ 0x42, 0x35, 0x7F, 0x4C }), SysExCommand::bankImage);
    EXPECT_EQ (identify ({ 0xF0, 0x7E, 0x00, 0x06, 0x02 }), SysExCommand::deviceInquiryReply);
    EXPECT_EQ (identify ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01 }), SysExCommand::deviceInquiryRequest);
    EXPECT_EQ (identify ({ 0xF0, 0x42, 0x30, 0x7F }), SysExCommand::none);
    EXPECT_EQ (identify ({ 0xF0, 0x42, 0x30 }), SysExCommand::none);
    EXPECT_EQ (SysExCommand::identify (nullptr, 8), SysExCommand::none);
}

TEST (SysExCommand, ForeignMessagesAreNeitherIdentifiedNorDecoded)
{
    // Each case differs from an accepted message in one place, and identify and decode must both
    // reject it.
    const Bytes foreign[] = {
        { 0xF0, 0x42, 0x30, 0x7F, 0x50, 0xF7 },    // function byte not in the table
        { 0xF0, 0x43, 0x30, 0x7F, 0x45, 0xF7 },    // another maker
        { 0xF0, 0x42, 0x30, 0x7E, 0x45, 0xF7 },    // another product of the maker
        { 0xF0, 0x42, 0x20, 0x7F, 0x45, 0xF7 },    // not a channel byte
        { 0xF0, 0x7E, 0x00, 0x09, 0x01, 0xF7 },    // another universal message
        { 0xF0, 0x7E, 0x00, 0x06, 0x05, 0xF7 },
    };

    for (const auto& message : foreign)
    {
        EXPECT_EQ (identify (message), SysExCommand::none);
        EXPECT_FALSE (decodes (message));
    }
}

TEST (SysExCommand, TruncatedOrGarbledMessagesAreNotValid)
{
    // Decoding needs the F7 when the message starts with F0. Every field must be fully present,
    // and body bytes must keep bit 7 clear. A null pointer with a nonzero length is rejected.
    EXPECT_FALSE (decodes ({ 0xF0, 0x42, 0x30, 0x7F, 0x45, 0x02, 0x01 }));          // no F7
    EXPECT_FALSE (decodes ({ 0xF0, 0x42, 0x30, 0x7F, 0x42, 0xF7 }));                // no sample byte
    EXPECT_FALSE (decodes ({ 0xF0, 0x42, 0x30, 0x7F, 0x43, 0x01, 0x00, 0x00, 0xF7 })); // size cut short
    EXPECT_FALSE (decodes ({ 0xF0, 0x42, 0x30, 0x7F, 0x41, 0x01, 0x00, 0x02, 0xF7 })); // words cut short
    EXPECT_FALSE (decodes ({ 0xF0, 0x42, 0x30, 0x7F, 0x45, 0x02, 0x81, 0x02, 0xF7 })); // bit 7 inside
    EXPECT_FALSE (decodes ({ 0xF0, 0x42, 0x30, 0x7F, 0xF7 }));
    EXPECT_FALSE (decodes ({ 0x42, 0x30, 0x7F }));
    EXPECT_FALSE (decodes ({}));

    SysExCommand command;
    EXPECT_FALSE (command.decode (nullptr, 12));
}

TEST (SysExCommand, EveryPrefixOfALongMessageFailsWithoutReadingBeyondIt)
{
    // The message is 6 header bytes, 2766 packed bytes for 2420 zero bytes, and F7, making 2773
    // bytes. Every shorter prefix, down to the empty one, must fail. ASSERT stops at the first
    // prefix that is accepted.
    SysExCommand image (SysExCommand::bankImage);
    image.bankNumber = 2;
    image.data.setSize (2420, true);
    const auto message = encode (image);

    for (size_t length = 0; length < message.size(); ++length)
    {
        // a copy of exactly that length, so that a sanitizer sees any overread
        const Bytes prefix (message.begin(), message.begin() + (std::ptrdiff_t) length);
        ASSERT_FALSE (decodes (prefix)) << length;
    }

    const auto whole = decoded (message);
    EXPECT_EQ (whole.bankNumber, 2);
    EXPECT_EQ (whole.data.getSize(), 2420u);
}

TEST (SysExCommand, AFailedDecodeResetsEveryField)
{
    // The valid message sets channel 5, sample 7 and three data bytes. The cut copy fails and must
    // leave none of them behind.
    auto command = decoded ({ 0xF0, 0x42, 0x35, 0x7F, 0x44, 0x07, 0x02, 0x01, 0x02, 0x7F, 0xF7 });
    ASSERT_EQ (command.sampleNumber, 7);

    const Bytes cut { 0xF0, 0x42, 0x35, 0x7F, 0x44, 0x07, 0x02 };
    EXPECT_FALSE (command.decode (cut.data(), cut.size()));
    EXPECT_EQ (command.messageId, SysExCommand::none);
    EXPECT_EQ (command.sampleNumber, 0);
    EXPECT_EQ (command.channel, 0);
    EXPECT_TRUE (command.data.isEmpty());
}

TEST (SysExCommand, MessagesWithoutStartByteTakeEverythingAsBody)
{
    // Without F0 there is no F7 check, and every byte after the function byte is body. Here 0x00
    // 0x46 0x00 has no top bits set, so it unpacks to 0x46 0x00.
    const auto command = decoded ({ 0x42, 0x31, 0x7F, 0x51, 0x00, 0x46, 0x00 });
    EXPECT_EQ (command.messageId, SysExCommand::globalData);
    EXPECT_EQ (command.channel, 1);
    EXPECT_EQ (bytesOf (command.data), (Bytes { 0x46, 0x00 }));
}
