/*
 * Tests the chunk format through a small DataSet of 4-byte leaves. Each chunk starts with a
 * 32-byte header holding an 8-byte id, header size, payload size, format version, child count and
 * common child size, and its payload follows. TinyLeaf and TestSet build such a tree, while
 * setHeader and leafChunk build the expected bytes by hand. Write tests compare bytes, and read
 * tests feed hand-built, reordered, damaged or cut-short streams. A read fails by throwing
 * Exception with a message key, which the tests compare; the NameField tests check the 8-byte name
 * rule.
 */
#include "TestSupport.h"

#include "app/Exception.h"
#include "data/Chunk.h"
#include "data/Data.h"
#include "data/NameField.h"
#include "data/SampleData.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// A leaf of 4 payload bytes, standing in for any fixed-size leaf.
class TinyLeaf : public Data
{
public:
    // The fill byte becomes all four payload bytes on write; a read keeps only the first of them
    // in value.
    explicit TinyLeaf (juce::String id, uint8_t fill = 0) : chunkId (std::move (id)), value (fill) {}

    // The result is a 36-byte chunk, the 32-byte header in front of the 4-byte payload, as
    // leafChunk builds it byte for byte.
    bool writeTo (juce::OutputStream& stream) override
    {
        juce::MemoryBlock payload (4);
        payload.fillWith (value);
        return LeafChunk::write (stream, chunkId, payload);
    }
    bool readFrom (juce::InputStream& stream) override
    {
        // A header whose id is not this leaf's makes the read throw Error_FileUnsupportedChunk.
        ChunkReader header;
        if (! header.readFrom (stream, chunkId))
            throw Exception ("Error_FileUnsupportedChunk");
        // Only the first payload byte is read into value.
        value = (uint8_t) stream.readByte();
        // Counting reads lets the tests tell a child read once from one read twice or never.
        ++reads;
        // Seeking to the chunk end skips the payload bytes not read, so the stream stands at the
        // next chunk whatever the payload held.
        stream.setPosition (header.chunkEnd());
        return true;
    }
    // 32 header bytes plus 4 payload bytes; a set's payload size and common child size are built
    // from this.
    int getChunkSize() const override { return 36; }
    juce::String getChunkId() const override { return chunkId; }
    void resetToDefaults() override { value = 0; }

    juce::String chunkId;
    uint8_t value;
    int reads = 0;
};

class TestSet : public DataSet
{
public:
    // Up to three children in a fixed order: two leaves, then a SampleData, whose 128-byte default
    // chunk differs from the leaves' 36 bytes and so leaves them without a common size.
    explicit TestSet (int leaves)
    {
        if (leaves > 0) addChild (std::make_unique<TinyLeaf> ("3872TstA", 0xA1));
        if (leaves > 1) addChild (std::make_unique<TinyLeaf> ("3872TstB", 0xB1));
        if (leaves > 2) addChild (std::make_unique<SampleData>());
    }
    juce::String getChunkId() const override { return "3872TstS"; }
    // Only indexes 0 and 1 hold TinyLeaf objects; index 2, when present, is the SampleData.
    TinyLeaf& leaf (int i) { return static_cast<TinyLeaf&> (getChild (i)); }
};

// The expected 32-byte set header: id, header size, payload size, a zero field, format version 3,
// a zero field, child count, common child size and four 0xFF bytes.
ByteBuilder setHeader (int payload, int count, int childSize, int headerSize = 32)
{
    ByteBuilder b;
    b.text ("3872TstS").le16 (headerSize).le32 (payload).le16 (0).le16 (3).le16 (0)
     .le32 (count).le32 (childSize).fill (0xFF, 4);
    return b;
}

// Appends one whole 36-byte leaf chunk: a 32-byte header with count 1 and child size 4, then four
// bytes of fill.
ByteBuilder& leafChunk (ByteBuilder& b, const std::string& id, int fill)
{
    return b.text (id).le16 (32).le32 (4).le16 (0).le16 (3).le16 (0).le32 (1).le32 (4).fill (0xFF, 4).fill (fill, 4);
}

// Any Exception from readFrom passes to the caller; the returned bool is not checked.
void read (Data& data, const Bytes& bytes)
{
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    data.readFrom (in);
}
}

TEST (ChunkHeader, PeekComparesEightBytesAndRestoresThePosition)
{
    const Bytes bytes { 'x', '3', '8', '7', '2', 'S', 'm', 'p', 'D' };
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    // Position 1 puts the id right after the leading 'x'.
    in.setPosition (1);
    EXPECT_TRUE (Chunk::peekId (in, "3872SmpD"));
    EXPECT_EQ (in.getPosition(), 1);
    EXPECT_FALSE (Chunk::peekId (in, "3872SmpS"));
    EXPECT_FALSE (Chunk::peekId (in, "3872Smp"));     // an id of another length never matches
    EXPECT_FALSE (Chunk::peekId (in, "3872SmpDx"));

    in.setPosition (2);
    EXPECT_FALSE (Chunk::peekId (in, "872SmpD "));   // only 7 bytes left
    EXPECT_EQ (in.getPosition(), 2);
}

TEST (ChunkHeader, AnIdIsWrittenAsEightBytesPaddedWithSpaces)
{
    // Writes a leaf header with an empty payload and keeps only its first 8 bytes, the id field.
    const auto idBytes = [] (const char* id)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (ChunkWriter::forLeaf (id, 0).writeTo (out));
        return Bytes (static_cast<const uint8_t*> (out.getData()), static_cast<const uint8_t*> (out.getData()) + 8);
    };

    EXPECT_EQ (idBytes ("abc"), (Bytes { 'a', 'b', 'c', ' ', ' ', ' ', ' ', ' ' }));
    // An id longer than 8 characters is cut to its first 8.
    EXPECT_EQ (idBytes ("3872SmpDx"), (Bytes { '3', '8', '7', '2', 'S', 'm', 'p', 'D' }));
}

TEST (DataSet, WritesItsChildrenWithTheirCommonSize)
{
    TestSet set (2);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (set.writeTo (out));

    // Payload 72 is two 36-byte leaves; their equal size is written as common child size 36, and
    // the whole chunk is 32 + 72 = 104 bytes.
    ByteBuilder expected = setHeader (72, 2, 36);
    leafChunk (expected, "3872TstA", 0xA1);
    leafChunk (expected, "3872TstB", 0xB1);
    EXPECT_EQ (bytesOf (out), expected.bytes);
    EXPECT_EQ (set.getChunkSize(), 104);
}

TEST (DataSet, ChildrenOfDifferentSizesWriteChildSizeZero)
{
    TestSet set (3);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (set.writeTo (out));
    const auto bytes = bytesOf (out);
    // Byte 24 holds the common child size and byte 20 the child count.
    EXPECT_EQ (bytes[24], 0);
    EXPECT_EQ (bytes[20], 3);
    // The header, two leaves and the default 128-byte SampleData chunk make 232 bytes.
    EXPECT_EQ ((int) bytes.size(), 32 + 36 + 36 + 128);
}

TEST (DataSet, EmptySetWritesABareHeader)
{
    TestSet set (0);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (set.writeTo (out));
    // No children gives payload 0, count 0 and child size 0.
    EXPECT_EQ (bytesOf (out), setHeader (0, 0, 0).bytes);
}

TEST (DataSet, ReadsChildrenInAnyOrder)
{
    // Leaf B comes first in the stream; each chunk is matched to its child by id, not by position.
    ByteBuilder b = setHeader (72, 2, 36);
    leafChunk (b, "3872TstB", 0xB2);
    leafChunk (b, "3872TstA", 0xA2);

    TestSet set (2);
    read (set, b.bytes);
    EXPECT_EQ (set.leaf (0).value, 0xA2);
    EXPECT_EQ (set.leaf (1).value, 0xB2);
}

TEST (DataSet, SurplusChildCountsReadEachChildOnce)
{
    // The count of a million is not followed past the payload: 108 bytes hold three leaves, and
    // the trailing text lies after the chunk end.
    ByteBuilder b = setHeader (108, 1000000, 36);
    leafChunk (b, "3872TstA", 0xA2);
    leafChunk (b, "3872TstB", 0xB2);
    leafChunk (b, "3872TstA", 0xA3);    // a second chunk for the same child stays unread
    b.text ("trailing");

    TestSet set (2);
    juce::MemoryInputStream in (b.bytes.data(), b.bytes.size(), false);
    set.readFrom (in);
    EXPECT_EQ (set.leaf (0).value, 0xA2);
    EXPECT_EQ (set.leaf (0).reads, 1);
    EXPECT_EQ (set.leaf (1).value, 0xB2);
    // The stream stops at the set's chunk end, 32 + 108, so the duplicate chunk is passed over and
    // not left in the way of the next read.
    EXPECT_EQ (in.getPosition(), 32 + 108);
}

TEST (DataSet, AChildThatFindsNoChunkMakesTheReadFail)
{
    // Returns the Exception's key, or "read" when the read goes through.
    const auto failureOf = [] (const Bytes& bytes)
    {
        TestSet set (2);
        try
        {
            read (set, bytes);
            return juce::String ("read");
        }
        catch (const Exception& e)
        {
            return e.getMessageKey();
        }
    };

    // A chunk of an unknown kind (a damaged id) before a child's chunk.
    ByteBuilder unknown = setHeader (72, 2, 36);
    // An unknown id is not skipped: the read fails rather than looking further on for leaf A.
    leafChunk (unknown, "3872TstX", 0x11);
    leafChunk (unknown, "3872TstA", 0xA2);
    EXPECT_EQ (failureOf (unknown.bytes), "Error_FileFailedToReadDataSetHeader");

    // A set that lists fewer chunks than it has children.
    ByteBuilder missing = setHeader (36, 1, 36);
    // With only leaf B's chunk in the set, leaf A gets none.
    leafChunk (missing, "3872TstB", 0xB7);
    EXPECT_EQ (failureOf (missing.bytes), "Error_FileFailedToReadDataSetHeader");

    // A child's chunk twice, in place of another child's.
    ByteBuilder twice = setHeader (72, 2, 36);
    leafChunk (twice, "3872TstA", 0xA2);
    // The second A chunk is taken by no child, so leaf B never gets a chunk.
    leafChunk (twice, "3872TstA", 0xA3);
    EXPECT_EQ (failureOf (twice.bytes), "Error_FileFailedToReadDataSetHeader");

    // A child's chunk that claims to run past the set's end.
    ByteBuilder overrun = setHeader (72, 2, 36);
    // Leaf A's header claims an 80-byte payload, which would end 112 bytes into a set payload of
    // only 72.
    overrun.text ("3872TstA").le16 (32).le32 (80).le16 (0).le16 (3).le16 (0).le32 (1).le32 (4).fill (0xFF, 4).fill (0xA2, 4);
    // The 64 zero bytes keep the stream long enough that only the claim against the set's end can
    // make the read fail.
    leafChunk (overrun, "3872TstB", 0xB2).fill (0, 64);
    EXPECT_EQ (failureOf (overrun.bytes), "Error_FileFailedToReadDataSetHeader");
}

TEST (DataSet, HeaderSizeMovesThePayloadStartButNotTheChunkEnd)
{
    // A 40-byte header: 8 extra bytes before the first child, and the chunk
    // still ends 32 + payload bytes after its start.
    ByteBuilder b = setHeader (44, 1, 0, 40);
    // The eight 0xEE bytes fill the header's extra room and are never read as a child.
    b.fill (0xEE, 8);
    leafChunk (b, "3872TstA", 0xA5);
    b.text ("NEXT");

    TestSet set (1);
    juce::MemoryInputStream in (b.bytes.data(), b.bytes.size(), false);
    set.readFrom (in);
    EXPECT_EQ (set.leaf (0).value, 0xA5);
    EXPECT_EQ (in.getPosition(), 32 + 44);
}

TEST (DataSet, WrongOwnIdIsAnUnsupportedChunk)
{
    SampleData sample;
    juce::MemoryOutputStream out;
    // A default SampleData chunk gives the set a chunk whose id is not the set's own.
    sample.writeTo (out);

    TestSet set (2);
    try
    {
        read (set, bytesOf (out));
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_FileUnsupportedChunk");
    }
}

TEST (DataSet, WriteFailsWhenTheStreamRefuses)
{
    // Refuses every write and seek, so the first write of any header fails.
    struct RefusingStream : juce::OutputStream
    {
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write (const void*, size_t) override { return false; }
    } refusing;

    TestSet set (2);
    // A set reports the refusal by returning false, while a SampleData write throws.
    EXPECT_FALSE (set.writeTo (refusing));

    SampleData sample;
    EXPECT_THROW (sample.writeTo (refusing), Exception);
}

TEST (NameField, PadsWithSpacesAndTrimsOnReading)
{
    juce::String name;
    // assign upper-cases the name it takes.
    NameField::assign (name, "ab");
    EXPECT_EQ (name, "AB");

    uint8_t field[8];
    NameField::write (name, field);
    EXPECT_EQ (Bytes (field, field + 8), (Bytes { 'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ' }));

    const uint8_t stored[8] = { 'X', 'Y', ' ', ' ', ' ', ' ', ' ', ' ' };
    EXPECT_EQ (NameField::read (stored), "XY");

    const uint8_t withZero[8] = { 'A', ' ', 0, 'Z', 'Z', 'Z', 'Z', 'Z' };
    // Reading stops at the first zero byte and trims the space before it, so the 'Z' bytes after
    // it are lost.
    EXPECT_EQ (NameField::read (withZero), "A");

    // assign refuses a name holding é (code 0xE9) and keeps the previous one, although read
    // accepts such codes from stored bytes.
    NameField::assign (name, juce::String::charToString (0xe9));
    EXPECT_EQ (name, "AB");
}

TEST (NameField, BytesAboveCode127ReadAsThoseCodesAndWriteBackAsTheSameBytes)
{
    // Each byte becomes the character of the same code, 0xC9 and 0xFF included; the zero ends the
    // name and the space before it is trimmed.
    const uint8_t stored[8] = { 0xc9, 'A', 0xff, ' ', 0, 0, 0, 0 };
    const auto name = NameField::read (stored);
    EXPECT_EQ (name.length(), 3);
    EXPECT_EQ (name[0], (juce::juce_wchar) 0xc9);
    EXPECT_EQ (name[2], (juce::juce_wchar) 0xff);

    uint8_t field[8];
    NameField::write (name, field);
    // write turns each character back into one byte of its code and pads with spaces to 8.
    EXPECT_EQ (Bytes (field, field + 8), (Bytes { 0xc9, 'A', 0xff, ' ', ' ', ' ', ' ', ' ' }));
}

TEST (DataSet, AChunkClaimingMoreBytesThanTheStreamHoldsIsDamaged)
{
    // True only when the read throws the set-header key and no leaf was read at all, which shows
    // the sizes are checked against the stream before any child reads.
    auto readFails = [] (const Bytes& bytes)
    {
        TestSet set (2);
        try
        {
            read (set, bytes);
        }
        catch (const Exception& e)
        {
            return e.getMessageKey() == "Error_FileFailedToReadDataSetHeader"
                && set.leaf (0).reads == 0 && set.leaf (1).reads == 0;
        }
        return false;
    };

    // The set says 72 bytes follow, but only its first child is there.
    auto cut = setHeader (72, 2, 36);
    // Only the first 36 of the 72 payload bytes are there.
    leafChunk (cut, "3872TstA", 0x11);
    EXPECT_TRUE (readFails (cut.bytes));

    // The second child's payload is cut in half.
    auto halfLeaf = setHeader (72, 2, 36);
    leafChunk (halfLeaf, "3872TstA", 0x11);
    leafChunk (halfLeaf, "3872TstB", 0x22);
    // Cutting 2 bytes off the end removes half of leaf B's 4-byte payload.
    halfLeaf.bytes.resize (halfLeaf.bytes.size() - 2);
    EXPECT_TRUE (readFails (halfLeaf.bytes));

    // A negative payload size fails the same way as one that is too large.
    EXPECT_TRUE (readFails (setHeader (-4, 0, 0).bytes));
    // 20 bytes end inside the set header itself.
    EXPECT_TRUE (readFails (Bytes (cut.bytes.begin(), cut.bytes.begin() + 20)));

    // Sizes that agree read as always.
    auto whole = setHeader (72, 2, 36);
    leafChunk (whole, "3872TstA", 0x11);
    leafChunk (whole, "3872TstB", 0x22);
    TestSet set (2);
    read (set, whole.bytes);
    EXPECT_EQ (set.leaf (0).value, 0x11);
    EXPECT_EQ (set.leaf (1).value, 0x22);
}
