#include "TestSupport.h"

#include "app/Exception.h"
#include "data/SampleChunk.h"
#include "library/ContentHash.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// A stereo 24 kHz sample chunk of three frames, written out by hand: the
// chunk header, the parameter block, the sample header, eight bytes 0xFF,
// the big-endian PCM and its padding.
ByteBuilder stereoChunk (int pcmCount)
{
    ByteBuilder chunk;
    chunk.text ("3872SmpD").le16 (32).le32 (64 + 8 + 8 + 12 + 4).le16 (0).le16 (3).le16 (0).le32 (1).le32 (96).fill (0xFF, 4);
    chunk.text ("HAT     ").add ({ 0xA8 }).fill (0xFF, 3).le32 (1).le32 (7).add ({ 100, 20, 0xFF, 90, 10, 66, 64, 70 })
         .fill (0xFF, 4).fill (0, 32);
    chunk.le32 (pcmCount).le16 (1400).add ({ 0x05, 0xFF }).fill (0xFF, 8);
    chunk.be16 (0x1234).be16 (-2).be16 (0).be16 (0x7FFF).be16 (0).be16 (0).fill (0xFF, 4);
    return chunk;
}
}

TEST (SampleChunkSummary, TellsTheSampleAndHandsOnItsPcmAsStored)
{
    const auto bytes = stereoChunk (12).bytes;
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    Bytes pcm;

    const auto summary = SampleChunk::summarise (in, [&] (const uint8_t* p, int n) { pcm.insert (pcm.end(), p, p + n); });

    EXPECT_EQ (summary.name, "HAT");
    EXPECT_EQ (summary.channels, 2);
    EXPECT_EQ (summary.frames, 3);
    EXPECT_EQ (summary.sampleRate, 24000.0);
    // Loop on, BPM sync 1, Fx SW on; start 1, end clamped to frames - 2.
    const SampleData::Parameters expected { 10, 90, 6, 2, 64, 100, 20, 1400, 1, 1, 1, 1, 0, 1 };
    EXPECT_EQ (summary.parameters, expected);
    EXPECT_EQ (pcm, Bytes ({ 0x12, 0x34, 0xFF, 0xFE, 0, 0, 0x7F, 0xFF, 0, 0, 0, 0 }));
    EXPECT_EQ (in.getPosition(), (juce::int64) bytes.size());

    // The reader's own checks: PCM counted past the chunk is damage.
    const auto damaged = stereoChunk (40).bytes;
    juce::MemoryInputStream damagedIn (damaged.data(), damaged.size(), false);
    try
    {
        SampleChunk::summarise (damagedIn, [] (const uint8_t*, int) {});
        FAIL() << "a damaged chunk was summarised";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_FileFailedToReadSampleData");
    }
}

TEST (AudioFingerprint, IsTheDigestOfTheValuesWithoutTrailingSilenceThenTheFormat)
{
    // The values 0x1234, -2, 0x7FFF, then silence; then one channel byte and
    // the rate, little-endian.
    const Bytes expected { 0x12, 0x34, 0xFF, 0xFE, 0x7F, 0xFF, 2, 0xC0, 0x5D, 0, 0 };

    AudioFingerprint fromPcm;
    const Bytes pcm { 0x12, 0x34, 0xFF, 0xFE, 0x7F, 0xFF, 0, 0, 0, 0 };
    fromPcm.addPcm (pcm.data(), 4);
    fromPcm.addPcm (pcm.data() + 4, 6);
    EXPECT_EQ (fromPcm.finish (2, 24000), ContentHash::of (expected.data(), expected.size()));

    // Float audio meets it when it holds the same values; one more silent
    // frame makes no difference, another value does.
    const float left[] = { 0x1234 / 32768.0f, 0x7FFF / 32768.0f, 0.0f };
    const float right[] = { -2 / 32768.0f, 0.0f, 0.0f };
    const float* channels[] = { left, right };
    AudioFingerprint fromFloat;
    fromFloat.addAudio (channels, 2, 3);
    EXPECT_EQ (fromFloat.finish (2, 24000), ContentHash::of (expected.data(), expected.size()));

    AudioFingerprint atAnotherRate;
    atAnotherRate.addPcm (pcm.data(), 10);
    EXPECT_NE (atAnotherRate.finish (2, 48000), ContentHash::of (expected.data(), expected.size()));
}
