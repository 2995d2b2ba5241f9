/*
 * Tests SequenceData, a single pattern block and its chunk, and SequenceSet, a chunk of sixteen
 * patterns. The helpers build expected bytes with ByteBuilder, write any Data to a memory stream,
 * and read bytes into a pattern while catching Exception so each test can compare the failure's
 * message key. The tests pin the block layout: length parameter at bytes 8–9, keyboard sample at
 * 480, name at 488–495. They also pin the 32-byte chunk header, the padding of the payload to a
 * multiple of 16, and the rule that a failed read leaves the pattern unchanged.
 */
#include "TestSupport.h"

#include "app/Exception.h"
#include "data/DataFile.h"
#include "data/SequenceData.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// The initial pattern, byte by byte: four recorded empty measures, empty
// measures up to 98 and measure 99 as a lone marker.
Bytes initialPatternBytes()
{
    ByteBuilder b;
    // The first big-endian word equals the block's total size, 1308. The hundred offsets that
    // follow give measure k's place as 512 + 8k.
    b.text ("SEQP").be32 (1308).be16 (4).be16 (4).be32 (8);
    for (int k = 0; k < 100; ++k)
        b.be32 (0x200 + 8 * k);
    // After 16 header bytes and 400 offset bytes, 64 fill bytes reach byte 480, the keyboard
    // sample. Seven more fill bytes reach 488, where the eight-byte name starts. Sixteen more
    // reach 512, the first measure offset.
    b.fill (0xFF, 64)
     .add ({ 0x00 }).fill (0xFF, 7)
     .text ("INITPTRN")
     .fill (0xFF, 16);
    // Measures 0 to 98 take 8 bytes each and end at 1304 = 512 + 8 × 99. That is measure 99's
    // offset, so its four bytes finish the block at 1308.
    for (int m = 0; m < 99; ++m)
        b.add ({ 0xFF, m, 0x00, 0x02, 0xF0, 0x00, 0x01, 0x80 });
    b.add ({ 0xFF, 0x63, 0x00, 0x01 });
    return b.bytes;
}

ByteBuilder patternChunkHeader (int payloadSize, int childSize)
{
    ByteBuilder b;
    // After the eight-byte id come the payload size, a count of 1 and the child size. The header
    // is 32 bytes, so tests can append payload bytes or compare it whole to a bare chunk.
    b.text ("3872SeqD").le16 (32).le32 (payloadSize).le16 (0).le16 (3).le16 (0)
     .le32 (1).le32 (childSize).fill (0xFF, 4);
    return b;
}

Bytes blockOf (const SequenceData& pattern)
{
    return Bytes (pattern.getBytes(), pattern.getBytes() + pattern.getSize());
}

Bytes write (Data& data)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (data.writeTo (out));
    return bytesOf (out);
}

// Reads the bytes into the pattern; the failure's key, or empty on success.
juce::String readInto (SequenceData& pattern, const Bytes& bytes, juce::int64* endPosition = nullptr)
{
    // The stream does not copy the bytes, so it relies on the vector outliving it.
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    try
    {
        pattern.readFrom (in);
    }
    catch (const Exception& e)
    {
        return e.getMessageKey();
    }
    // The end position is only reported on success, so callers can check that reading stops
    // exactly at the chunk's end.
    if (endPosition != nullptr)
        *endPosition = in.getPosition();
    return {};
}

SequenceData patternOfSize (int size)
{
    SequenceData pattern;
    // Using EXPECT rather than ASSERT lets the test go on with the unchanged pattern if the size
    // is refused.
    EXPECT_TRUE (pattern.setSize (size));
    return pattern;
}
}

TEST (SequenceData, NewAndResetPatternsAreTheInitialPattern)
{
    SequenceData pattern;
    EXPECT_EQ (blockOf (pattern), initialPatternBytes());
    EXPECT_EQ (pattern.getName(), "INITPTRN");
    EXPECT_EQ (pattern.getLengthParameter(), 4);
    EXPECT_EQ (pattern.getRecordedLength(), 4);
    EXPECT_EQ (pattern.getKeyboardSample(), 0);

    pattern.setName ("groove");
    pattern.setSize (2000);
    // resetToDefaults must undo both the name and the size change and give back the exact initial
    // block.
    pattern.resetToDefaults();
    EXPECT_EQ (blockOf (pattern), initialPatternBytes());
}

TEST (SequenceChunk, DefaultPatternIs1344BytesWithTheBlockSizeAsChildSize)
{
    SequenceData pattern;
    // The payload is 1312, the 1308-byte block plus 4 bytes of padding up to the next multiple of
    // 16. Adding the 32-byte header gives 1344.
    ByteBuilder expected = patternChunkHeader (1312, 1308);
    const auto block = initialPatternBytes();
    expected.bytes.insert (expected.bytes.end(), block.begin(), block.end());
    expected.fill (0xFF, 4);

    EXPECT_EQ (pattern.getChunkSize(), 1344);
    EXPECT_EQ (write (pattern), expected.bytes);
}

TEST (SequenceChunk, PaddingAndChunkSizeFollowTheBlockSize)
{
    // A multiple of 16 still gets 16 bytes of padding.
    auto sixteenAligned = patternOfSize (1312);
    EXPECT_EQ (sixteenAligned.getChunkSize(), 32 + 1312 + 16);
    const auto bytes = write (sixteenAligned);
    ASSERT_EQ ((int) bytes.size(), 32 + 1312 + 16);
    EXPECT_EQ (Bytes (bytes.end() - 16, bytes.end()), Bytes (16, 0xFF));

    // An empty block is a bare header.
    auto empty = patternOfSize (0);
    EXPECT_EQ (empty.getChunkSize(), 32);
    EXPECT_EQ (write (empty), patternChunkHeader (0, 0).bytes);
}

TEST (SequenceChunk, ReadsBackWhatItWroteAndStopsAtTheChunkEnd)
{
    // A 1500-byte block pads by 4 to 1504, so the chunk ends at 1536. The extra byte appended
    // below must stay unread.
    auto pattern = patternOfSize (1500);
    pattern.setName ("break 2");
    pattern.setKeyboardSample (35);
    // Marking the last block byte shows the block comes back whole and is not cut at the padding.
    pattern.getBytes()[1499] = 0x5A;

    auto bytes = write (pattern);
    bytes.push_back (0x42);   // the next chunk's first byte

    SequenceData back;
    juce::int64 end = 0;
    EXPECT_EQ (readInto (back, bytes, &end), "");
    EXPECT_EQ (blockOf (back), blockOf (pattern));
    // The name comes back in capitals because setName stores it that way.
    EXPECT_EQ (back.getName(), "BREAK 2");
    EXPECT_EQ (back.getKeyboardSample(), 35);
    EXPECT_EQ (end, (juce::int64) bytes.size() - 1);
}

TEST (SequenceChunk, EmptyPayloadReadsAsAnEmptyPattern)
{
    SequenceData pattern;
    // A zero payload reads as an empty pattern even though the child size says 1308. With no
    // header bytes, the name falls back to the initial one and the length parameter reads 0.
    EXPECT_EQ (readInto (pattern, patternChunkHeader (0, 1308).bytes), "");
    EXPECT_EQ (pattern.getSize(), 0);
    EXPECT_EQ (pattern.getName(), "INITPTRN");
    EXPECT_EQ (pattern.getLengthParameter(), 0);
    EXPECT_EQ (pattern.getMemoryUsed(), 0);
}

TEST (SequenceChunk, ChildSizeSmallerThanThePayloadTakesTheFirstBytes)
{
    // The payload is 32 bytes, but only the first 20 form the block. The rest is skipped, so
    // reading ends at 32 + 32 = 64, just before "NEXT".
    ByteBuilder b = patternChunkHeader (32, 20);
    b.text ("SEQP").fill (0x11, 16).fill (0xFF, 12);
    b.text ("NEXT");

    SequenceData pattern;
    juce::int64 end = 0;
    EXPECT_EQ (readInto (pattern, b.bytes, &end), "");
    EXPECT_EQ (pattern.getSize(), 20);
    EXPECT_EQ (end, 64);
}

TEST (SequenceChunk, ReadingFailuresCarryTheirKeysAndKeepTheOldBlock)
{
    const auto good = write (*std::make_unique<SequenceData>());

    auto wrongId = good;
    // Byte 4 is the fifth id character, so the id no longer matches.
    wrongId[4] = 'B';
    auto headerOnlyTenBytes = Bytes (good.begin(), good.begin() + 10);
    auto payloadCut = Bytes (good.begin(), good.end() - 1);

    // Block sizes that a pattern chunk cannot hold are refused.
    auto childAbovePayload = patternChunkHeader (16, 17).fill (0, 16).bytes;
    // The child size here is one above SequenceData::maximumSize, 65535, while the payload is
    // large enough to hold it.
    auto childAboveMaximum = patternChunkHeader (65536 + 16, 65536).fill (0, 65536 + 16).bytes;
    auto negativeChild = patternChunkHeader (16, -1).fill (0, 16).bytes;

    const std::pair<Bytes, const char*> cases[] = {
        { wrongId, "Error_FileFileIsNotSequenceDataFile" },
        { Bytes (good.begin(), good.begin() + 6), "Error_FileFileIsNotSequenceDataFile" },
        { headerOnlyTenBytes, "Error_FileFailedToReadSequenceHeader" },
        { payloadCut, "Error_FileFailedToReadSequenceData" },
        { childAbovePayload, "Error_FileFailedToReadSequenceData" },
        { childAboveMaximum, "Error_FileFailedToReadSequenceData" },
        { negativeChild, "Error_FileFailedToReadSequenceData" },
    };

    // In every case the 1400-byte block and the name "KEEP" must survive the failed read.
    for (auto& [bytes, key] : cases)
    {
        auto pattern = patternOfSize (1400);
        pattern.setName ("KEEP");
        EXPECT_EQ (readInto (pattern, bytes), key);
        EXPECT_EQ (pattern.getSize(), 1400) << key;
        EXPECT_EQ (pattern.getName(), "KEEP") << key;
    }
}

TEST (SequenceChunk, LargestPatternReadsBack)
{
    // 65535 pads by a single byte to a 65536-byte payload, the largest a pattern chunk carries.
    auto pattern = patternOfSize (SequenceData::maximumSize);
    SequenceData back;
    EXPECT_EQ (readInto (back, write (pattern)), "");
    EXPECT_EQ (back.getSize(), 65535);
}

TEST (SequenceData, NameRules)
{
    SequenceData pattern;
    pattern.setName ("ab");
    EXPECT_EQ (pattern.getName(), "AB");
    const auto* block = pattern.getBytes();
    // The name is stored in capitals at bytes 488–495 and padded with spaces to eight characters.
    EXPECT_EQ (Bytes (block + 488, block + 496), ByteBuilder().text ("AB      ").bytes);

    pattern.setName ("a longer name");
    EXPECT_EQ (pattern.getName(), "A LONGER");

    // A name with a character outside ASCII is ignored, so the previous name stays.
    pattern.setName (juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_EQ (pattern.getName(), "A LONGER");

    // A name field that was never set reads as the initial name; zeros end it.
    auto* writable = pattern.getBytes();
    // A 0xFF first byte marks the field as never set.
    writable[488] = 0xFF;
    EXPECT_EQ (pattern.getName(), "INITPTRN");
    std::memcpy (writable + 488, "XY\0ZZ   ", 8);
    EXPECT_EQ (pattern.getName(), "XY");

    // Blocks too short for the header have no name to change.
    auto shortPattern = patternOfSize (1307);
    const auto before = blockOf (shortPattern);
    shortPattern.setName ("NEW");
    shortPattern.setKeyboardSample (3);
    shortPattern.setLengthParameter (7);
    EXPECT_EQ (blockOf (shortPattern), before);
    EXPECT_EQ (shortPattern.getName(), "INITPTRN");
    EXPECT_EQ (shortPattern.getLengthParameter(), 0);
}

TEST (SequenceData, KeyboardSample)
{
    SequenceData pattern;
    auto* writable = pattern.getBytes();
    // An out-of-range stored value reads as 0. Setting 99 is limited to 35.
    writable[480] = 0xFF;
    EXPECT_EQ (pattern.getKeyboardSample(), 0);

    pattern.setKeyboardSample (12);
    EXPECT_EQ (writable[480], 12);
    pattern.setKeyboardSample (99);
    EXPECT_EQ (pattern.getKeyboardSample(), 35);
}

// Bytes 8 and 9, big-endian; only lengths the device has.
TEST (SequenceData, LengthParameter)
{
    SequenceData pattern;
    pattern.setLengthParameter (99);
    EXPECT_EQ (Bytes (pattern.getBytes() + 8, pattern.getBytes() + 10), (Bytes { 0x00, 0x63 }));

    pattern.setLengthParameter (0);
    // After 0 and then 100 the value reads 99, so 100 never goes past 99.
    pattern.setLengthParameter (100);
    EXPECT_EQ (pattern.getLengthParameter(), 99);
}

TEST (SequenceData, SizesAndMemory)
{
    SequenceData pattern;
    // A refused size keeps the old block, so the size stays 1308.
    EXPECT_FALSE (pattern.setSize (65536));
    EXPECT_FALSE (pattern.setSize (-1));
    EXPECT_EQ (pattern.getSize(), 1308);

    EXPECT_TRUE (pattern.setSize (100));
    EXPECT_EQ (pattern.getSize(), 100);

    // Memory grows in 2048-byte steps, with one step more than size / 2048. So 2047 takes 2048,
    // 2048 takes 4096, and only an empty block takes nothing.
    EXPECT_EQ (SequenceData::memoryForSize (0), 0);
    EXPECT_EQ (SequenceData::memoryForSize (1308), 2048);
    EXPECT_EQ (SequenceData::memoryForSize (2047), 2048);
    EXPECT_EQ (SequenceData::memoryForSize (2048), 4096);
    EXPECT_EQ (patternOfSize (2048).getMemoryUsed(), 4096);

    const Bytes tooLarge (65536, 0);
    // setBlock keeps the same 65535 limit as setSize and leaves the old 100-byte block on refusal.
    EXPECT_FALSE (pattern.setBlock (tooLarge.data(), tooLarge.size()));
    EXPECT_EQ (pattern.getSize(), 100);

    const auto initial = initialPatternBytes();
    EXPECT_TRUE (pattern.setBlock (initial.data(), initial.size()));
    EXPECT_EQ (blockOf (pattern), initial);
}

TEST (SequenceSet, SixteenPatternsInOneChunk)
{
    SequenceSet set;
    // Only indexes 0 to 15 give a pattern, and others give nullptr.
    EXPECT_NE (set.getPattern (15), nullptr);
    EXPECT_EQ (set.getPattern (16), nullptr);
    EXPECT_EQ (set.getPattern (-1), nullptr);
    EXPECT_EQ (set.getMemoryUsed(), 16 * 2048);

    const auto bytes = write (set);
    ByteBuilder header;
    // The set header counts 16 children of 1344 bytes each. Each child is a complete default
    // pattern chunk, so the payload is 16 × 1344.
    header.text ("3872SeqS").le16 (32).le32 (16 * 1344).le16 (0).le16 (3).le16 (0)
          .le32 (16).le32 (1344).fill (0xFF, 4);
    ASSERT_EQ ((int) bytes.size(), 32 + 16 * 1344);
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 32), header.bytes);

    SequenceSet other;
    other.getPattern (3)->setName ("third");
    other.getPattern (3)->setSize (3000);
    set.copyFrom (other);
    EXPECT_EQ (set.getPattern (3)->getName(), "THIRD");
    // copyFrom brings the 3000-byte pattern across, and memoryForSize (3000) is 4096, so one 2048
    // share becomes 4096.
    EXPECT_EQ (set.getMemoryUsed(), 15 * 2048 + 4096);
}

TEST (SequenceSet, PatternSetFileRoundTrip)
{
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("set.plvr_seq");

    SequenceSet set;
    set.getPattern (0)->setName ("first");
    set.getPattern (15)->setSize (0);
    ASSERT_TRUE (DataFile::write (set, file));

    SequenceSet back;
    juce::FileInputStream in (file);
    // An empty pattern 15 and an untouched pattern 7 show that both the zero-payload case and
    // default blocks survive the file.
    back.readFrom (in);
    EXPECT_EQ (back.getPattern (0)->getName(), "FIRST");
    EXPECT_EQ (back.getPattern (15)->getSize(), 0);
    EXPECT_EQ (blockOf (*back.getPattern (7)), initialPatternBytes());
}

TEST (SequenceSet, FileOfAnotherKindIsRefused)
{
    ByteBuilder bank;
    // The header has the pattern chunk's layout but a different id, so the refusal depends on the
    // id alone.
    bank.text ("3872BnkD").le16 (32).le32 (0).le16 (0).le16 (3).le16 (0).le32 (0).le32 (0).fill (0xFF, 4);
    juce::MemoryInputStream in (bank.bytes.data(), bank.bytes.size(), false);

    SequenceSet set;
    try
    {
        set.readFrom (in);
        FAIL() << "a bank chunk was read as a pattern set";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_FileUnsupportedChunk");
    }
}
