/*
 * Exercises SampleDataFsConverter, which rewrites a SampleData at a new sample rate in place and
 * answers converted, notEnoughMemory, cancelled or notPossible. Most tests build a sample whose
 * frame f holds the value f, so the frames read back show which input frames were kept, repeated
 * or filtered. The converter gets its free-memory figure from a callback fixed for each test,
 * which lets the budget tests sit one byte either side of the limit. Each test opens a
 * ScopedBufferIds before it touches any sample.
 */
#include "TestSupport.h"

#include "audio/edit/SampleDataFsConverter.h"
#include "data/SampleData.h"

#include <gtest/gtest.h>

namespace
{
SampleData numbered (int frames, double rate, int channels = 1)
{
    SampleData sample;
    sample.resize (channels, frames, rate, false);
    for (int c = 0; c < channels; ++c)
        for (int f = 0; f < frames; ++f)
            sample.getAudio().setSample (c, f, (float) f);
    return sample;
}

std::vector<float> framesOf (const SampleData& sample)
{
    std::vector<float> values;
    for (int f = 0; f < sample.getNumFrames(); ++f)
        values.push_back (sample.getAudio().getSample (0, f));
    return values;
}

SampleDataFsConverter converterWithFree (juce::int64 freeBytes)
{
    // The converter calls this lambda for its free memory; capturing freeBytes by value keeps the
    // figure valid after this helper returns.
    return SampleDataFsConverter ([freeBytes] { return freeBytes; });
}
}

TEST (SampleDataFsConverter, DropsAndRepeatsFramesBetweenTheDevicesRates)
{
    TestSupport::ScopedBufferIds ids;
    auto sample = numbered (9, 48000.0);
    auto converter = converterWithFree (0);

    // Eight real frames and the guard: frames 4 to 7 are kept as frame 4,
    // and a silent guard follows.
    ASSERT_EQ (converter.convert (sample, 12000.0), SampleDataFsConverter::converted);
    EXPECT_EQ (sample.getSampleRate(), 12000.0);
    EXPECT_EQ (framesOf (sample), (std::vector<float> { 0, 4, 0 }));

    // Going back up repeats each of the three frames four times, the guard included, so 3 frames
    // become 12 and not the original 9.
    ASSERT_EQ (converter.convert (sample, 48000.0), SampleDataFsConverter::converted);
    EXPECT_EQ (sample.getSampleRate(), 48000.0);
    EXPECT_EQ (framesOf (sample), (std::vector<float> { 0, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0 }));

    // Frames beyond a whole step are kept too: 9 real frames become 2.
    auto odd = numbered (10, 48000.0);
    // With a step of 48000 / 6000 = 8, the two steps open at frames 0 and 8.
    ASSERT_EQ (converter.convert (odd, 6000.0), SampleDataFsConverter::converted);
    EXPECT_EQ (framesOf (odd), (std::vector<float> { 0, 8, 0 }));
}

TEST (SampleDataFsConverter, ScalesThePointsAndKeepsThemApart)
{
    TestSupport::ScopedBufferIds ids;
    auto sample = numbered (400, 24000.0);
    sample.setParameter (SampleData::start, 100);
    sample.setParameter (SampleData::end, 100);

    ASSERT_EQ (converterWithFree (0).convert (sample, 48000.0), SampleDataFsConverter::converted);
    // Both points scale from 100 to 200 at twice the rate; being equal, the start moves one frame
    // down to 199 to keep them apart.
    EXPECT_EQ (sample.getParameter (SampleData::start), 199);
    EXPECT_EQ (sample.getParameter (SampleData::end), 200);
}

TEST (SampleDataFsConverter, TheSameRateChangesNoAudioButSeparatesEqualPoints)
{
    TestSupport::ScopedBufferIds ids;
    auto sample = numbered (10, 24000.0);
    sample.setParameter (SampleData::start, 0);
    sample.setParameter (SampleData::end, 0);
    const int id = sample.getBufferId();

    ASSERT_EQ (converterWithFree (0).convert (sample, 24000.0), SampleDataFsConverter::converted);
    // An unchanged buffer id shows the audio was left in place at the same rate.
    EXPECT_EQ (sample.getBufferId(), id);
    EXPECT_EQ (sample.getParameter (SampleData::start), 0);
    // With the start already at 0 there is no frame below it, so the end moves up to 1 instead.
    EXPECT_EQ (sample.getParameter (SampleData::end), 1);
}

TEST (SampleDataFsConverter, RefusesAResultThatWouldPutTheBankOverBudget)
{
    TestSupport::ScopedBufferIds ids;
    // 12 kHz to 48 kHz multiplies 2 MB (64 granules) by 4: 8 MB, which may
    // take the free memory and the 2 MB that the sample uses now.
    auto sample = numbered (1024 * 1024, 12000.0);
    const juce::int64 ownBytes = 2 * 1024 * 1024;
    // The result needs 8 MiB, but the 2 MiB the sample holds now is released when it is replaced,
    // so 6 MiB free is the exact limit and one byte less is refused.
    const juce::int64 tightFree = 4 * ownBytes - ownBytes;

    EXPECT_EQ (converterWithFree (tightFree - 1).convert (sample, 48000.0), SampleDataFsConverter::notEnoughMemory);
    // A refused conversion leaves the rate at 12 kHz.
    EXPECT_EQ (sample.getSampleRate(), 12000.0);
    EXPECT_EQ (converterWithFree (tightFree).convert (sample, 48000.0), SampleDataFsConverter::converted);
    // 1048576 frames, the guard included, times 4.
    EXPECT_EQ (sample.getNumFrames(), 4 * 1024 * 1024);

    // Filtered, the result has a frame more than the ratio gives: 16384
    // frames at 44.1 kHz (one granule) become 17833 at 48 kHz (two).
    auto cd = numbered (16384, 44100.0);
    // 16384 × 48000 / 44100 gives 17832, one fewer than the result; at two bytes per frame 17833
    // frames need 35666 bytes, more than the one 32768-byte granule the sample already holds, so
    // no free memory is refused and one free granule is enough.
    EXPECT_EQ (converterWithFree (0).convert (cd, 48000.0), SampleDataFsConverter::notEnoughMemory);
    EXPECT_EQ (converterWithFree (32768).convert (cd, 48000.0), SampleDataFsConverter::converted);
    EXPECT_EQ (cd.getNumFrames(), 17833);
}

TEST (SampleDataFsConverter, Converts44100HzAudioThroughThePipeline)
{
    TestSupport::ScopedBufferIds ids;
    SampleData sample;
    sample.resize (2, 44101, 44100.0, false);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (sample.getAudio().getWritePointer (c), 0.5f, 44100);
    sample.setParameter (SampleData::end, 44099);

    ASSERT_EQ (converterWithFree (0).convert (sample, 48000.0), SampleDataFsConverter::converted);
    // (44100 + 1) × 48000 / 44100 = 48001.09, truncated to 48001, plus the frame the filter adds
    // gives 48002.
    EXPECT_EQ (sample.getNumFrames(), 48002);
    EXPECT_EQ (sample.getSampleRate(), 48000.0);
    // The end point is scaled by the same ratio and truncated: 44099 becomes 47998.
    EXPECT_EQ (sample.getParameter (SampleData::end), (int) (48000.0 * 44099 / 44100.0));

    const auto& audio = sample.getAudio();
    // The first 48 input frames fade in, the last 52 output frames fade out.
    EXPECT_LT (std::abs (audio.getSample (0, 0)), 0.02f);
    EXPECT_GT (audio.getSample (0, 30), audio.getSample (0, 10));
    EXPECT_NEAR (audio.getSample (1, 20000), 0.5f, 0.001f);
    EXPECT_GT (audio.getSample (0, 47950), audio.getSample (0, 47990));
    // The last frame is the guard and comes out exactly silent.
    EXPECT_EQ (audio.getSample (0, 48001), 0.0f);
}

TEST (SampleDataFsConverter, ACancelledConversionReportsIt)
{
    TestSupport::ScopedBufferIds ids;
    auto sample = numbered (100, 48000.0);
    auto converter = converterWithFree (0);
    // Cancelling before convert is reported both for a conversion from 48 to 24 kHz and for one
    // from 44.1 kHz, which goes through the filter.
    converter.cancel();
    EXPECT_EQ (converter.convert (sample, 24000.0), SampleDataFsConverter::cancelled);

    SampleData cd;
    cd.resize (1, 4411, 44100.0, false);
    auto other = converterWithFree (0);
    other.cancel();
    EXPECT_EQ (other.convert (cd, 48000.0), SampleDataFsConverter::cancelled);
}

TEST (SampleDataFsConverter, RefusesRatesItCannotFilter)
{
    TestSupport::ScopedBufferIds ids;
    for (double rate : { 0.0, 1000000.0 })
    {
        auto sample = numbered (10, rate);
        // A whole bank of free memory rules out the budget as the reason; a rate of 0 and one of 1
        // MHz are refused as notPossible, and the frames and rate stay as they were.
        EXPECT_EQ (converterWithFree (SampleDataFsConverter::bankSampleMemory).convert (sample, 48000.0),
                   SampleDataFsConverter::notPossible) << rate;
        EXPECT_EQ (sample.getNumFrames(), 10);
        EXPECT_EQ (sample.getSampleRate(), rate);
    }
}
