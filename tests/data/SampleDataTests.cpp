/*
 * Tests SampleData and its chunk: a 32-byte chunk header, a 64-byte parameter block, a 16-byte
 * sample header and big-endian 16-bit PCM, padded with 1 to 16 bytes so the payload ends on a
 * 16-byte step. Helpers build expected chunks byte by byte and read them back through readFrom,
 * whose failures are Exception keys. SampleDeviceImage tests take the parameter block, header and
 * PCM on their own, and SamplePcmCodec tests the conversion of single values. The last tests cover
 * memory rounding, copying and the 36-sample SampleSet.
 */
#include "TestSupport.h"

#include "app/Exception.h"
#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"
#include "data/SamplePcmCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace TestSupport;

namespace
{
// The 32-byte header of a sample chunk with the given payload size.
ByteBuilder sampleChunkHeader (int payloadSize, int formatVersion = 3)
{
    // The count field repeats the payload size and the child count is 1, as for any leaf chunk.
    ByteBuilder b;
    b.text ("3872SmpD").le16 (32).le32 (payloadSize).le16 (0).le16 (formatVersion).le16 (0)
     .le32 (1).le32 (payloadSize).fill (0xFF, 4);
    return b;
}

// The parameter block of a default sample named INITSMPL.
ByteBuilder& defaultParameterBlock (ByteBuilder& b)
{
    // The 64 bytes after the header: an 8-byte name, a flags byte and three 0xFF, start and end,
    // eight parameter bytes, four 0xFF and the 32-byte source name.
    return b.text ("INITSMPL")
            .add ({ 0x80 }).fill (0xFF, 3)        // Loop on
            .le32 (0).le32 (0)                    // start, end
            .add ({ 127, 20, 0xFF, 101, 64, 64, 64, 64 })
            .fill (0xFF, 4)
            .fill (0x00, 32);                     // no source file name
}

Bytes write (SampleData& sample)
{
    juce::MemoryOutputStream out;
    // A refused write fails the test without stopping it, and the bytes written so far are still
    // returned.
    EXPECT_TRUE (sample.writeTo (out));
    return bytesOf (out);
}

// Returns the Exception's key, or an empty string when the read goes through; the sample keeps
// whatever the read left in it.
juce::String readFailureKey (SampleData& sample, juce::InputStream& in)
{
    try
    {
        sample.readFrom (in);
    }
    catch (const Exception& e)
    {
        return e.getMessageKey();
    }
    return {};
}

// Reads into a fresh default sample.
juce::String readFailureKey (const Bytes& bytes)
{
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    SampleData sample;
    return readFailureKey (sample, in);
}

void readInto (SampleData& sample, const Bytes& bytes)
{
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    sample.readFrom (in);
    // The read must take the padding too and end exactly at the end of the chunk.
    EXPECT_EQ (in.getPosition(), (juce::int64) bytes.size());
}

// The chunk of a default mono sample whose PCM is the given count of bytes
// 0x20 (every value 0x2020), padded as a file pads it.
ByteBuilder monoChunkOfRepeatedBytes (int pcmBytes)
{
    // Padding is 16 - pcmBytes % 16, from 1 to 16 bytes: 6 PCM bytes get 10, and the payload is 80
    // + 6 + 10 = 96.
    ByteBuilder b = sampleChunkHeader (80 + pcmBytes + 16 - pcmBytes % 16);
    defaultParameterBlock (b);
    // The sample header: the PCM byte count, then format byte 0x00, mono at 48 kHz.
    b.le32 (pcmBytes).le16 (1200).add ({ 0x00, 0xFF }).fill (0xFF, 8)
     .fill (0x20, (size_t) pcmBytes).fill (0xFF, (size_t) (16 - pcmBytes % 16));
    return b;
}

// A sample that already holds audio and a name, as one read into again does.
void fillExisting (SampleData& sample, int channels, int frames)
{
    // Audio of -0.5 at 24 kHz and the name OLD let a later read show what it replaced.
    sample.resize (channels, frames, 24000.0, false);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (sample.getAudio().getWritePointer (c), -0.5f, frames);
    sample.setName ("OLD");
}

// The lowest and highest value of some frames of a channel.
juce::Range<float> valuesOf (const SampleData& sample, int channel, int firstFrame, int frames)
{
    return juce::FloatVectorOperations::findMinAndMax (sample.getAudio().getReadPointer (channel) + firstFrame, frames);
}

// A decoded 0x2020 is 8224 / 32768.
const juce::Range<float> valuesOf0x2020 { 0x2020 / 32768.0f, 0x2020 / 32768.0f };

// Gives the bytes of a chunk but claims a longer stream, as a file does
// that is cut short while it is read.
class StreamEndingEarly : public juce::InputStream
{
public:
    // inner holds only the first given bytes while getTotalLength reports them all, so a size
    // check against the stream's length passes and the read runs out inside the data.
    StreamEndingEarly (const Bytes& bytes, size_t given)
        : inner (bytes.data(), given, true), claimedLength ((juce::int64) bytes.size()) {}

    juce::int64 getTotalLength() override { return claimedLength; }
    bool isExhausted() override { return inner.isExhausted(); }
    int read (void* dest, int bytes) override { return inner.read (dest, bytes); }
    juce::int64 getPosition() override { return inner.getPosition(); }
    bool setPosition (juce::int64 position) override { return inner.setPosition (position); }

private:
    juce::MemoryInputStream inner;
    juce::int64 claimedLength;
};
}

TEST (SampleChunk, DefaultSampleIs128BytesExactly)
{
    SampleData sample;
    // Payload 96 is the 64-byte parameter block, the 16-byte sample header and 16 bytes of
    // padding, since an empty PCM still gets a full 16.
    ByteBuilder expected = sampleChunkHeader (96);
    defaultParameterBlock (expected);
    expected.le32 (0).le16 (1200).add ({ 0x01, 0xFF })    // sample header: stereo, 48 kHz
            .fill (0xFF, 8)
            .fill (0xFF, 16);                              // padding of an empty PCM

    EXPECT_EQ (sample.getChunkSize(), 128);
    EXPECT_EQ (write (sample), expected.bytes);
}

TEST (SampleChunk, MonoThreeFramesAreEncodedBigEndianAndPaddedToSixteen)
{
    SampleData sample;
    sample.resize (1, 3, 48000.0, false);
    sample.getAudio().setSample (0, 0, 1.0f);
    sample.getAudio().setSample (0, 1, -1.0f);
    // 0.99999 encodes as 32767 like 1.0, by truncation, and -1.0 as -32768.
    sample.getAudio().setSample (0, 2, 0.99999f);

    ByteBuilder expected = sampleChunkHeader (96);
    defaultParameterBlock (expected);
    // Three mono frames are 6 PCM bytes, padded with 10 to 16.
    expected.le32 (6).le16 (1200).add ({ 0x00, 0xFF })
            .fill (0xFF, 8)
            .add ({ 0x7F, 0xFF, 0x80, 0x00, 0x7F, 0xFF })
            .fill (0xFF, 10);

    EXPECT_EQ (sample.getChunkSize(), 128);
    EXPECT_EQ (write (sample), expected.bytes);
}

TEST (SampleChunk, SixteenPcmBytesGetSixteenBytesOfPadding)
{
    SampleData sample;
    sample.resize (1, 8, 48000.0, false);
    // 8 mono frames are 16 PCM bytes, which still get 16 bytes of padding: 32 + 80 + 16 + 16 =
    // 144.
    EXPECT_EQ (sample.getChunkSize(), 144);
    EXPECT_EQ ((int) write (sample).size(), 144);
}

TEST (SampleChunk, ReadsBackWhatItWrote)
{
    SampleData sample;
    sample.resize (2, 5, 12000.0, false);
    for (int f = 0; f < 5; ++f)
    {
        sample.getAudio().setSample (0, f, (float) (f - 2) / 4.0f);
        sample.getAudio().setSample (1, f, -(float) f / 8.0f);
    }
    sample.setName ("kick 01");
    sample.setSourceFileName ("drums");
    // Values inside their ranges, so the read can bring each one back unchanged.
    sample.setParameter (SampleData::veloInt, -63);
    sample.setParameter (SampleData::semitone, 24);
    sample.setParameter (SampleData::end, 3);
    sample.setParameter (SampleData::bpmSync, 2);
    sample.setHeaderFlag (false);

    SampleData back;
    readInto (back, write (sample));

    // The name comes back upper-cased, while the source file name keeps its case.
    EXPECT_EQ (back.getName(), "KICK 01");
    EXPECT_EQ (back.getSourceFileName(), "drums");
    EXPECT_EQ (back.getNumChannels(), 2);
    EXPECT_EQ (back.getNumFrames(), 5);
    EXPECT_EQ (back.getSampleRate(), 12000.0);
    EXPECT_FALSE (back.getHeaderFlag());
    for (int i = 0; i < SampleData::numParameters; ++i)
        EXPECT_EQ (back.getParameter (i), sample.getParameter (i)) << "parameter " << i;
    for (int f = 0; f < 5; ++f)
    {
        EXPECT_FLOAT_EQ (back.getAudio().getSample (0, f), sample.getAudio().getSample (0, f));
        EXPECT_FLOAT_EQ (back.getAudio().getSample (1, f), sample.getAudio().getSample (1, f));
    }
}

// PCM goes through files in blocks of at most 64 KiB: audio that spans
// several of them, audio shorter than one and no audio at all.
TEST (SampleChunk, AudioOfAnyLengthReadsBackWhole)
{
    // 40000 stereo frames are 160000 PCM bytes, beyond one block, next to counts of 1 and 0
    // frames.
    for (const auto& [channels, frames] : { std::pair { 2, 40000 }, std::pair { 1, 40000 }, std::pair { 1, 1 }, std::pair { 2, 0 } })
    {
        SampleData sample;
        sample.resize (channels, frames, 48000.0, false);
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f)
                sample.getAudio().setSample (c, f, (float) ((f * 7 + c * 1000) % 65536 - 32768) / 32768.0f);

        SampleData back;
        readInto (back, write (sample));

        ASSERT_EQ (back.getNumChannels(), channels);
        ASSERT_EQ (back.getNumFrames(), frames);
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f)
                ASSERT_EQ (back.getAudio().getSample (c, f), sample.getAudio().getSample (c, f)) << c << ", " << f;
    }
}

TEST (SampleChunk, ReadingFailuresCarryTheirKeys)
{
    SampleData sample;
    sample.resize (1, 8, 48000.0, false);
    // An 8-frame mono sample writes 144 bytes, with its PCM from byte 112 to 128.
    const auto good = write (sample);

    // Once the 8-byte id is whole, a cut before the parameter block ends, at 20 or at 40 bytes,
    // gives the parameter key; 120 bytes end inside the PCM.
    EXPECT_EQ (readFailureKey (Bytes (good.begin(), good.begin() + 20)), "Error_FileFailedToReadSampleParameter");
    EXPECT_EQ (readFailureKey (Bytes (good.begin(), good.begin() + 40)), "Error_FileFailedToReadSampleParameter");
    EXPECT_EQ (readFailureKey (Bytes (good.begin(), good.begin() + 120)), "Error_FileFailedToReadSampleData");

    auto wrongId = good;
    // Byte 4 lies inside the 8-byte id, so the chunk no longer reads as a sample chunk.
    wrongId[4] = 'B';
    EXPECT_EQ (readFailureKey (wrongId), "Error_FileFailedToReadSampleHeader");
    // 7 bytes are too few to hold the id.
    EXPECT_EQ (readFailureKey (Bytes (good.begin(), good.begin() + 7)), "Error_FileFailedToReadSampleHeader");
}

// Reading into a sample that holds audio of another shape, or of the same
// shape (whose memory is written over), leaves only what the chunk holds.
TEST (SampleChunk, ReadsIntoAnExistingSampleWhateverItHeld)
{
    ScopedBufferIds ids;

    for (int channels : { 2, 1 })
    {
        SampleData sample;
        // A stereo sample of 1000 frames has another shape than the chunk's; a mono one of 3
        // frames has the same shape.
        fillExisting (sample, channels, channels == 2 ? 1000 : 3);
        const int oldId = sample.getBufferId();
        const float* oldMemory = sample.getAudio().getReadPointer (0);

        // A 3-frame mono chunk of repeated 0x20 bytes, read over what the sample already held.
        readInto (sample, monoChunkOfRepeatedBytes (6).bytes);

        // The read gives the sample a new buffer id in both cases, even where its memory is
        // reused.
        EXPECT_NE (sample.getBufferId(), oldId);
        EXPECT_EQ (sample.getName(), "INITSMPL");
        ASSERT_EQ (sample.getNumChannels(), 1);
        ASSERT_EQ (sample.getNumFrames(), 3);
        EXPECT_EQ (valuesOf (sample, 0, 0, 3), valuesOf0x2020);
        if (channels == 1)
        {
            EXPECT_EQ (sample.getAudio().getReadPointer (0), oldMemory) << "audio of the same shape keeps its memory";
        }
    }
}

TEST (SampleChunk, DamagedPcmFailsWithItsKeyAndLeavesAnExistingSampleAlone)
{
    ScopedBufferIds ids;
    auto pastTheChunk = monoChunkOfRepeatedBytes (6).bytes;
    // Offset 96 is the first byte of the sample header's PCM count, right after the 32-byte chunk
    // header and the 64-byte parameter block.
    pastTheChunk[32 + 64] = 18;     // the header's count: 18 bytes, where the chunk holds 16
    const auto whole = monoChunkOfRepeatedBytes (6).bytes;
    // The stream ends after 4 of the 6 PCM bytes.
    const Bytes pastTheFile (whole.begin(), whole.begin() + 32 + 80 + 4);

    for (const auto& bytes : { pastTheChunk, pastTheFile })
    {
        SampleData sample;
        fillExisting (sample, 1, 3);
        const int id = sample.getBufferId();

        juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
        EXPECT_EQ (readFailureKey (sample, in), "Error_FileFailedToReadSampleData");
        // Both failures are found before anything changes: buffer id, name, rate and audio all
        // stay as they were.
        EXPECT_EQ (sample.getBufferId(), id);
        EXPECT_EQ (sample.getName(), "OLD");
        EXPECT_EQ (sample.getSampleRate(), 24000.0);
        ASSERT_EQ (sample.getNumFrames(), 3);
        EXPECT_EQ (valuesOf (sample, 0, 0, 3), juce::Range<float> (-0.5f, -0.5f));
    }
}

// The audio is sized before the PCM is read; when the stream then ends
// early, the frames it did not give are silent, and none holds what the
// memory held before.
TEST (SampleChunk, AStreamEndingInsideThePcmLeavesSilenceAfterWhatItGave)
{
    // 1200000 mono frames are 2400000 PCM bytes, of which the stream gives the first 2200000.
    const int frames = 1200000, framesGiven = 1100000;    // more than one block of PCM
    StreamEndingEarly in (monoChunkOfRepeatedBytes (frames * 2).bytes, 32 + 80 + framesGiven * 2);

    SampleData sample;
    fillExisting (sample, 1, frames);
    EXPECT_EQ (readFailureKey (sample, in), "Error_FileFailedToReadSampleData");

    // The sample keeps the 1200000 frames it was sized to before the PCM ran out.
    ASSERT_EQ (sample.getNumFrames(), frames);
    // A lowest value of 0 shows that none of the old -0.5 is left anywhere.
    EXPECT_EQ (valuesOf (sample, 0, 0, frames).getStart(), 0.0f);
    EXPECT_EQ (valuesOf (sample, 0, 0, framesGiven / 2), valuesOf0x2020) << "the first block was read whole";
    EXPECT_EQ (valuesOf (sample, 0, framesGiven, frames - framesGiven), juce::Range<float> (0.0f, 0.0f));
}

TEST (SampleChunk, PcmCountPastTheChunkIsRefusedWithoutAllocatingIt)
{
    ByteBuilder b = sampleChunkHeader (96);
    defaultParameterBlock (b);
    // A count near 2^31 against a 96-byte payload; the read must fail on that comparison without
    // sizing audio for the count.
    b.le32 (0x7FFFFFF0).le16 (1200).add ({ 0x01, 0xFF }).fill (0xFF, 8).fill (0xFF, 16);
    EXPECT_EQ (readFailureKey (b.bytes), "Error_FileFailedToReadSampleData");
}

TEST (SampleChunk, OldFormatVersionsAreUpgraded)
{
    auto chunkWithVersion = [] (int version)
    {
        ByteBuilder b = sampleChunkHeader (96, version);
        b.text ("OLD     ").add ({ 0x00 }).fill (0xFF, 3).le32 (0).le32 (0)
         .add ({ 127, 20, 0xFF, 50, 64, 10, 20, 0x10 })    // Level 50, Semitone -54, Tune 20, VeloInt byte 0x10
         .fill (0xFF, 4).fill (0xFF, 32)
         .le32 (0).le16 (1200).add ({ 0x01, 0xFF }).fill (0xFF, 8).fill (0xFF, 16);
        return b.bytes;
    };

    SampleData v0, v1, v2, v3;
    // readInto also checks that each version's chunk is read to its end.
    readInto (v0, chunkWithVersion (0));
    readInto (v1, chunkWithVersion (1));
    readInto (v2, chunkWithVersion (2));
    readInto (v3, chunkWithVersion (3));

    // Version 0 reads level byte 50 as 66 through its old table and leaves semitone, tune and
    // veloInt at their defaults.
    EXPECT_EQ (v0.getParameter (SampleData::level), 66);
    EXPECT_EQ (v0.getParameter (SampleData::semitone), 0);
    EXPECT_EQ (v0.getParameter (SampleData::tune), 64);
    EXPECT_EQ (v0.getParameter (SampleData::veloInt), 0);

    // Version 1 still maps the level and ignores veloInt, but reads semitone and tune.
    EXPECT_EQ (v1.getParameter (SampleData::level), 66);
    EXPECT_EQ (v1.getParameter (SampleData::veloInt), 0);
    EXPECT_EQ (v1.getParameter (SampleData::semitone), -24);   // 10 - 64 clamped
    EXPECT_EQ (v1.getParameter (SampleData::tune), 20);

    // Version 2 takes the level byte as it stands.
    EXPECT_EQ (v2.getParameter (SampleData::level), 50);
    EXPECT_EQ (v2.getParameter (SampleData::veloInt), 0);

    EXPECT_EQ (v3.getParameter (SampleData::level), 50);
    // Only version 3 reads veloInt: 0x10 is 16, and 16 - 64 = -48.
    EXPECT_EQ (v3.getParameter (SampleData::veloInt), -48);
    // A source field of 32 bytes 0xFF reads as an empty name, while a single 0xFF among other
    // bytes reads as a character, as a later test shows.
    EXPECT_TRUE (v3.getSourceFileName().isEmpty());
}

TEST (SampleChunk, OldLevelTableEndsAt101)
{
    ByteBuilder b = sampleChunkHeader (96, 0);
    b.text ("OLD     ").add ({ 0x00 }).fill (0xFF, 3).le32 (0).le32 (0)
     .add ({ 127, 20, 0xFF, 200, 64, 64, 64, 64 })   // Level above 127 counts as 127
     .fill (0xFF, 4).fill (0xFF, 32)
     .le32 (0).le16 (1200).add ({ 0x01, 0xFF }).fill (0xFF, 8).fill (0xFF, 16);
    SampleData sample;
    readInto (sample, b.bytes);
    // 127, the top of the old table, maps to 101, and so does any larger byte.
    EXPECT_EQ (sample.getParameter (SampleData::level), 101);
}

TEST (SampleParameterBlock, FlagsByteUnpacksIntoItsFourParameters)
{
    uint8_t block[64];
    // A default block is the base, so only the flags byte at offset 8 differs from it.
    SampleDeviceImage::buildParameterBlock (SampleData(), block);
    block[8] = 0xA8;

    SampleData sample;
    SampleDeviceImage::parseParameterBlock (sample, block);
    EXPECT_EQ (sample.getParameter (SampleData::loop), 1);
    EXPECT_EQ (sample.getParameter (SampleData::bpmSync), 1);
    EXPECT_EQ (sample.getParameter (SampleData::reverse), 0);
    EXPECT_EQ (sample.getParameter (SampleData::fxSw), 1);
}

TEST (SampleParameterBlock, VeloIntByteFFMeansZero)
{
    uint8_t block[64];
    SampleDeviceImage::buildParameterBlock (SampleData(), block);
    // Offset 27 is the last of the eight parameter bytes, the one veloInt is read from.
    block[27] = 0xFF;
    SampleData sample;
    sample.setParameter (SampleData::veloInt, 30);
    // The parse replaces the 30 set before with 0.
    SampleDeviceImage::parseParameterBlock (sample, block);
    EXPECT_EQ (sample.getParameter (SampleData::veloInt), 0);
}

TEST (SampleParameterBlock, LongSourceNamesAreShortenedToFitThirtyTwoBytes)
{
    SampleData sample;
    sample.setSourceFileName ("abcdefghijklmnopqrst");
    // A name over 15 characters keeps its first 13 and gets "..", 15 characters in all.
    EXPECT_EQ (sample.getSourceFileName(), "abcdefghijklm..");

    sample.setSourceFileName ("exactly15chars!");
    EXPECT_EQ (sample.getSourceFileName(), "exactly15chars!");

    // Fifteen three-byte characters need 46 bytes: two characters are
    // dropped at a time until the name and its zero fit.
    sample.setSourceFileName (juce::String::fromUTF8 ("あいうえおかきくけこさしすせそ"));
    uint8_t block[64];
    SampleDeviceImage::buildParameterBlock (sample, block);
    // The source name field is the last 32 bytes of the block, from offset 32.
    const auto written = juce::String::fromUTF8 (reinterpret_cast<const char*> (block + 32));
    // 15 characters need 46 bytes with the zero; dropping two at a time gives 13 (40 bytes), 11
    // (34) and then 9 (28), the first count that fits.
    EXPECT_EQ (written, juce::String::fromUTF8 ("あいうえおかきくけ"));
    EXPECT_EQ (block[63], 0);
}

// Found by fuzzing: a source name field that is not UTF-8 was kept as raw
// bytes, which the string functions cut inconsistently, so a sample read,
// written and read again came back with another name.
TEST (SampleParameterBlock, SourceNameBytesThatAreNotUtf8AreSingleCharacters)
{
    uint8_t block[64];
    SampleDeviceImage::buildParameterBlock (SampleData(), block);
    const uint8_t source[] = { 0x40, 0x34, 0x40, 0x5E, 0xFF, 0x6B, 0x20, 0xFF, 0x63,
                               0xFF, 0xFF, 0x69, 0x6B, 0x64, 0x72, 0x75, 0x6D };
    std::memcpy (block + 32, source, sizeof (source));

    SampleData sample;
    SampleDeviceImage::parseParameterBlock (sample, block);
    // Each of the 17 bytes becomes one character, 0xFF included, so the name is over 15 and is
    // shortened to 13 characters and "..".
    const auto expected = juce::String ("@4@^") + juce::String::charToString (0xFF) + "k "
                        + juce::String::charToString (0xFF) + "c" + juce::String::charToString (0xFF)
                        + juce::String::charToString (0xFF) + "ik..";
    EXPECT_EQ (sample.getSourceFileName(), expected);

    SampleData again;
    again.setName ("X");
    auto sampleBytes = write (sample);
    readInto (again, sampleBytes);
    EXPECT_EQ (again.getSourceFileName(), expected);
    // Writing the re-read sample gives the same bytes, so the name stays the same over a round
    // trip.
    EXPECT_EQ (write (again), sampleBytes);
}

// Found by fuzzing: an overlong UTF-8 form (C0 A1 for "!") changed when
// the sample was written and read again.
TEST (SampleParameterBlock, OverlongUtf8InTheSourceNameIsWrittenBackShort)
{
    uint8_t block[64];
    SampleDeviceImage::buildParameterBlock (SampleData(), block);
    const uint8_t source[] = { 0x40, 0x34, 0xC0, 0xA1, 0x00 };
    std::memcpy (block + 32, source, sizeof (source));

    SampleData sample;
    SampleDeviceImage::parseParameterBlock (sample, block);
    // C0 A1 reads as "!".
    EXPECT_EQ (sample.getSourceFileName(), "@4!");

    SampleData again;
    const auto sampleBytes = write (sample);
    readInto (again, sampleBytes);
    EXPECT_EQ (again.getSourceFileName(), "@4!");
    EXPECT_EQ (write (again), sampleBytes);
}

TEST (SampleHeader, FormatByteCarriesChannelsRateAndFlag)
{
    const uint8_t header[8] = { 0, 0, 0, 0, 0xB0, 0x04, 0x25, 0xFF };
    // Format byte 0x25 at offset 6 reads as stereo at 24000 Hz; offsets 0 to 3 hold the PCM byte
    // count, here 0.
    EXPECT_EQ (SampleDeviceImage::channelsOfHeader (header), 2);
    EXPECT_EQ (SampleDeviceImage::sampleRateOfHeader (header), 24000.0);

    SampleData sample;
    // No PCM and a count of 0, so only what the format byte carries is taken.
    SampleDeviceImage::decodeHeaderAndPcm (sample, header, nullptr, 0, false);
    EXPECT_FALSE (sample.getHeaderFlag());
    EXPECT_EQ (sample.getSampleRate(), 24000.0);

    uint8_t built[8];
    SampleDeviceImage::buildHeader (sample, built);
    // The flag goes back into the same format byte, so building the header gives 0x25 unchanged.
    EXPECT_EQ (built[6], 0x25);
}

TEST (SampleHeader, UnknownRatesAreWrittenAndReadAs48k)
{
    SampleData sample;
    sample.resize (1, 0, 44100.0, false);
    uint8_t header[8];
    // 44100 is no rate the format has, so it is written as code 0x00.
    SampleDeviceImage::buildHeader (sample, header);
    EXPECT_EQ (header[6], 0x00);

    header[6] = 0x1C;   // rate code 7
    EXPECT_EQ (SampleDeviceImage::sampleRateOfHeader (header), 48000.0);
}

// Into a new sample and into one whose audio of the same shape is written
// over: what held audio before must be silent too.
TEST (SampleHeader, ShortPcmDecodesWholeFramesAndLeavesTheRestSilent)
{
    const uint8_t header[8] = { 12, 0, 0, 0, 0xB0, 0x04, 0x01, 0xFF };    // stereo, 3 frames
    const uint8_t pcm[6] = { 0x40, 0x00, 0xC0, 0x00, 0x7F };                // 1 whole frame and a bit

    for (bool existing : { false, true })
    {
        SampleData sample;
        if (existing)
            fillExisting (sample, 2, 3);
        // Only 5 of the 12 bytes the header counts are at hand.
        SampleDeviceImage::decodeHeaderAndPcm (sample, header, pcm, 5, false);
        ASSERT_EQ (sample.getNumFrames(), 3);
        // 0x4000 decodes as 0.5 and 0xC000 as -0.5.
        EXPECT_FLOAT_EQ (sample.getAudio().getSample (0, 0), 0.5f);
        EXPECT_FLOAT_EQ (sample.getAudio().getSample (1, 0), -0.5f);
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (valuesOf (sample, c, 1, 2), juce::Range<float> (0.0f, 0.0f)) << existing << c;
    }
}

// A damaged header claiming 2 GiB of PCM used to make the sample
// allocate 4 GiB of audio.
TEST (SampleHeader, ACountBeyondTheDeviceMemoryAndTheBytesAtHandIsNotTrusted)
{
    const uint8_t header[8] = { 0xFF, 0xFF, 0xFF, 0x7F, 0xB0, 0x04, 0x00, 0xFF };  // mono, 2^31 - 1 bytes
    const uint8_t pcm[4] = { 0x40, 0x00, 0xC0, 0x00 };
    SampleData sample;
    SampleDeviceImage::decodeHeaderAndPcm (sample, header, pcm, 4, true);
    // With only 4 bytes at hand the header's count is cut down to 0xEA0000 bytes.
    EXPECT_EQ (sample.getNumFrames(), 0xEA0000 / 2);
    // The two values given still fill frames 0 and 1.
    EXPECT_FLOAT_EQ (sample.getAudio().getSample (0, 1), -0.5f);
}

TEST (SampleHeader, ACountBeyondTheDeviceMemoryIsKeptWhenTheBytesAreAtHand)
{
    const int bytes = 0xEA0000 + 4;
    uint8_t header[8] = { 0, 0, 0, 0, 0xB0, 0x04, 0x00, 0xFF };
    header[0] = (uint8_t) (bytes & 0xFF);
    header[1] = (uint8_t) ((bytes >> 8) & 0xFF);
    header[2] = (uint8_t) ((bytes >> 16) & 0xFF);
    const Bytes pcm ((size_t) bytes, 0x20);
    SampleData sample;
    // Every counted byte is passed, so the header's count stands.
    SampleDeviceImage::decodeHeaderAndPcm (sample, header, pcm.data(), bytes, false);
    ASSERT_EQ (sample.getNumFrames(), bytes / 2);
    EXPECT_FLOAT_EQ (sample.getAudio().getSample (0, bytes / 2 - 1), 0x2020 / 32768.0f);
}

TEST (SampleHeader, ReclampingFitsStartAndEndToTheNewLength)
{
    SampleData sample;
    sample.resize (1, 1000, 48000.0, false);
    sample.setParameter (SampleData::end, 900);

    const uint8_t header[8] = { 20, 0, 0, 0, 0xB0, 0x04, 0x00, 0xFF };   // mono, 10 frames
    SampleDeviceImage::decodeHeaderAndPcm (sample, header, nullptr, 0, false);
    // With false the end of 900 stays although the sample now has 10 frames; with true it is
    // clamped to 8, two below the frame count.
    EXPECT_EQ (sample.getParameter (SampleData::end), 900);
    SampleDeviceImage::decodeHeaderAndPcm (sample, header, nullptr, 0, true);
    EXPECT_EQ (sample.getParameter (SampleData::end), 8);
}

TEST (SampleParameters, SettersClampToTheirRanges)
{
    SampleData sample;
    sample.resize (1, 500, 48000.0, false);
    sample.setParameter (SampleData::start, 1000);
    // Start is clamped to 498, two below the 500 frames, as end is in the reclamping test.
    EXPECT_EQ (sample.getParameter (SampleData::start), 498);
    sample.setParameter (SampleData::originalBpm, 5);
    // 5 is raised to 200, the lowest value this setter lets through.
    EXPECT_EQ (sample.getParameter (SampleData::originalBpm), 200);
    sample.setParameter (SampleData::veloInt, -100);
    EXPECT_EQ (sample.getParameter (SampleData::veloInt), -63);

    SampleData tiny;
    tiny.resize (1, 1, 48000.0, false);
    tiny.setParameter (SampleData::end, 5);
    // A 1-frame sample clamps end to 0.
    EXPECT_EQ (tiny.getParameter (SampleData::end), 0);
}

TEST (SampleParameters, NamesFollowTheNameRule)
{
    SampleData sample;
    sample.setName ("ab");
    EXPECT_EQ (sample.getName(), "AB");
    sample.setName ("toolongname");
    // Names are cut to 8 characters and upper-cased.
    EXPECT_EQ (sample.getName(), "TOOLONGN");
    sample.setName (juce::String::fromUTF8 ("caf\xc3\xa9"));
    // A name holding é is refused and the previous name kept.
    EXPECT_EQ (sample.getName(), "TOOLONGN");
}

TEST (SampleEncoding, FloatsTruncateTowardZeroAndClamp)
{
    EXPECT_EQ (SamplePcmCodec::encodeValue (1.0f), 32767);
    EXPECT_EQ (SamplePcmCodec::encodeValue (-1.0f), -32768);
    EXPECT_EQ (SamplePcmCodec::encodeValue (0.99999f), 32767);
    EXPECT_EQ (SamplePcmCodec::encodeValue (-1.5f), -32768);
    // 0.5 * 32768 is 16384 exactly; -0.00002 * 32768 is about -0.66, which truncates to 0.
    EXPECT_EQ (SamplePcmCodec::encodeValue (0.5f), 16384);
    EXPECT_EQ (SamplePcmCodec::encodeValue (-0.00002f), 0);
    // NaN encodes as 0.
    EXPECT_EQ (SamplePcmCodec::encodeValue (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_FLOAT_EQ (SamplePcmCodec::decodeValue (-32768), -1.0f);
}

TEST (SampleEncoding, EncodesOnlyWholeFramesThatFit)
{
    SampleData sample;
    sample.resize (2, 10, 48000.0, false);
    uint8_t buffer[64];
    // Stereo frames take 4 bytes, so a 7-byte buffer takes one frame, 4 bytes.
    EXPECT_EQ (SampleDeviceImage::encodePcm (sample, buffer, 7), 4);
    // From frame 8 only 2 of the 10 frames remain: 8 bytes, although 64 would fit.
    EXPECT_EQ (SampleDeviceImage::encodePcm (sample, buffer, 64, 8), 8);
    // From frame 10 nothing is left to encode.
    EXPECT_EQ (SampleDeviceImage::encodePcm (sample, buffer, 64, 10), 0);
}

// Nine frames: whole vectors and a tail, with the values that need care in
// every position of a vector.
TEST (SampleEncoding, BlocksOfFramesEncodeAndDecodeLikeSingleValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float left[9]  = { 0.5f, -1.0f, 1.0f, nan, -0.00002f, inf, -inf, 0.25f, -0.5f };
    const float right[9] = { -0.5f, 2.0f, nan, 0.0f, -1.5f, 0.99999f, 1.0f / 32768.0f, -inf, 0.125f };
    const uint8_t stereo[36] = { 0x40, 0x00, 0xC0, 0x00,   0x80, 0x00, 0x7F, 0xFF,   0x7F, 0xFF, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00,   0x00, 0x00, 0x80, 0x00,   0x7F, 0xFF, 0x7F, 0xFF,
                                 0x80, 0x00, 0x00, 0x01,   0x20, 0x00, 0x80, 0x00,   0xC0, 0x00, 0x10, 0x00 };
    const uint8_t mono[18] = { 0x40, 0x00, 0x80, 0x00, 0x7F, 0xFF, 0x00, 0x00, 0x00, 0x00,
                               0x7F, 0xFF, 0x80, 0x00, 0x20, 0x00, 0xC0, 0x00 };

    for (int channels : { 1, 2 })
    {
        SampleData sample;
        sample.resize (channels, 9, 48000.0, false);
        for (int f = 0; f < 9; ++f)
        {
            sample.getAudio().setSample (0, f, left[f]);
            if (channels == 2)
                sample.getAudio().setSample (1, f, right[f]);
        }

        uint8_t bytes[36] = {};
        // 9 frames at 2 bytes a value give 18 bytes per channel.
        ASSERT_EQ (SampleDeviceImage::encodePcm (sample, bytes, sizeof (bytes)), 18 * channels);
        EXPECT_EQ (std::memcmp (bytes, channels == 2 ? stereo : mono, (size_t) (18 * channels)), 0) << channels;

        uint8_t header[SampleDeviceImage::headerSize] = {};
        header[0] = (uint8_t) (18 * channels);
        // Byte 6 of 0 or 1 picks mono or stereo at 48 kHz, and byte 0 holds the PCM byte count.
        header[6] = (uint8_t) (channels - 1);
        SampleData back;
        SampleDeviceImage::decodeHeaderAndPcm (back, header, bytes, 18 * channels, false);
        ASSERT_EQ (back.getNumFrames(), 9);
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < 9; ++f)
                EXPECT_EQ (back.getAudio().getSample (c, f),
                           SamplePcmCodec::decodeValue (SamplePcmCodec::encodeValue (sample.getAudio().getSample (c, f))))
                    << c << " " << f;
    }
}

// Groups of frames and the frames after them, from a first frame inside a
// group, with values beyond the range and NaN in every position.
TEST (SampleEncoding, EncodingFromAnyFirstFrameGivesTheSingleValuesBigEndian)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = { 0.3f, -1.2f, nan, 1.0f, -0.7f, 5.0e9f, -0.00001f, 0.99999f, -1.0f, 0.0f, 1.5f };
    // Encoding 30 frames from frame 3 of 37 starts inside a group and leaves the last 4 frames
    // out.
    const int frames = 37, firstFrame = 3, framesEncoded = 30;

    for (int channels : { 1, 2 })
    {
        SampleData sample;
        sample.resize (channels, frames, 48000.0, false);
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f)
                sample.getAudio().setSample (c, f, values[(size_t) (f * channels + c) % std::size (values)]);

        Bytes bytes ((size_t) (framesEncoded * channels * 2));
        ASSERT_EQ (SampleDeviceImage::encodePcm (sample, bytes.data(), (int) bytes.size(), firstFrame), (int) bytes.size());

        ByteBuilder expected;
        for (int f = firstFrame; f < firstFrame + framesEncoded; ++f)
            for (int c = 0; c < channels; ++c)
                expected.be16 (SamplePcmCodec::encodeValue (sample.getAudio().getSample (c, f)));
        EXPECT_EQ (bytes, expected.bytes) << channels;
    }
}

TEST (SampleMemory, RoundsUpTo32KiB)
{
    SampleData sample;
    EXPECT_EQ (sample.getMemorySize(), 0);
    sample.resize (1, 16384, 48000.0, false);
    // 16384 mono frames are 32768 bytes exactly; one frame more needs a second block.
    EXPECT_EQ (sample.getMemorySize(), 32768);
    sample.resize (1, 16385, 48000.0, false);
    EXPECT_EQ (sample.getMemorySize(), 65536);
}

TEST (SampleCopy, SkipsAudioOfTheSameIdentityAndTakesTheParameters)
{
    // The buffer id manager is created before samples take ids and released at the end.
    AudioBufferIdManager::getInstance();
    SampleData a;
    a.resize (1, 4, 48000.0, false);
    a.getAudio().setSample (0, 0, 0.25f);
    a.setName ("A");

    SampleData b;
    b.copyFrom (a);
    // copyFrom shares the id of the audio it copies.
    EXPECT_EQ (b.getBufferId(), a.getBufferId());
    EXPECT_FLOAT_EQ (b.getAudio().getSample (0, 0), 0.25f);
    EXPECT_EQ (b.getName(), "A");

    // Same identity: the audio is not copied again.
    b.getAudio().setSample (0, 0, 0.75f);
    b.copyFrom (a);
    // 0.75 stays because the matching id makes copyFrom skip the audio.
    EXPECT_FLOAT_EQ (b.getAudio().getSample (0, 0), 0.75f);

    // A resize gives a new id even at the same shape, so a later copy would take the audio again.
    a.resize (1, 4, 48000.0, false);
    EXPECT_NE (a.getBufferId(), b.getBufferId());
    AudioBufferIdManager::releaseInstance();
}

TEST (SampleSet, HoldsThirtySixDefaultSamplesAndSumsTheirMemory)
{
    SampleSet set;
    EXPECT_EQ (set.getNumChildren(), 36);
    EXPECT_EQ (set.getSample (35).getName(), "INITSMPL");
    // Index 36 throws std::out_of_range.
    EXPECT_THROW (set.getSample (36), std::out_of_range);

    set.getSample (0).resize (2, 8192, 48000.0, false);    // 32768 bytes
    set.getSample (1).resize (1, 1, 48000.0, false);       // 2 bytes, rounded up
    // 8192 stereo frames are 32768 bytes; one mono frame is 2 bytes, rounded up to 32768; together
    // 65536.
    EXPECT_EQ (set.getMemoryUsed(), 65536);

    set.setCurrentSampleIndex (40);
    // An index past the end is clamped to the last, 35.
    EXPECT_EQ (set.getCurrentSampleIndex(), 35);
}
