#include "audio/pipeline/AudioFileConverter.h"
#include "data/SampleData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The 44.1 to 48 kHz conversion gives exactly the bits it gave when these
// fingerprints were taken: a faster engine must not change the sound. The
// fingerprints hold for this platform's maths library, which designs the
// filter, and for the vector path named.
namespace
{
// A reproducible full-scale noise: the same on every platform.
std::vector<float> noise (int frames, uint32_t seed)
{
    std::vector<float> values ((size_t) frames);
    uint32_t state = seed;
    for (auto& x : values)
    {
        state = state * 1664525u + 1013904223u;
        x = (float) ((int32_t) state) / 2147483648.0f;
    }
    return values;
}

uint64_t fingerprint (const std::vector<std::vector<float>>& channels)
{
    uint64_t hash = 14695981039346656037ull;
    for (const auto& channel : channels)
        for (float x : channel)
        {
            uint32_t bits = 0;
            std::memcpy (&bits, &x, sizeof (bits));
            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

constexpr int sourceFrames = 44101;   // 11 chunks of 3763 frames and a part chunk
constexpr int destinationFrames = 48002;

// The conversion as the import runs it: the pipeline from a sample into a
// sample, with its priming, chunks and flush.
std::vector<std::vector<float>> convertSample (int channels)
{
    SampleData source;
    source.resize (channels, sourceFrames, 44100.0, false);
    for (int c = 0; c < channels; ++c)
    {
        const auto values = noise (sourceFrames, 17u + (uint32_t) c);
        for (int i = 0; i < sourceFrames; ++i)
            source.getAudio().setSample (c, i, values[(size_t) i]);
    }

    SampleData destination;
    destination.resize (channels, destinationFrames, 48000.0, false);
    SampleDataAudioPlayerInput input (&source);
    SampleDataAudioRecorderOutput output (&destination);
    CAudioFileConverterPcmOutput pipeline (channels);
    EXPECT_TRUE (pipeline.start (&input, &output));
    pipeline.run();
    EXPECT_EQ (output.getFramesWritten(), destinationFrames - 1);   // the extra last frame stays silent

    std::vector<std::vector<float>> result;
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = destination.getAudio().getReadPointer (c);
        result.emplace_back (samples, samples + destinationFrames);
    }
    return result;
}

// The resampling engine alone on one path, fed in uneven blocks.
std::vector<std::vector<float>> resampleOnPath (DspPath path, int channels)
{
    CFsConverter engine (channels);
    engine.setAttenuation (120.0);
    engine.setupPolyphase (15361, 44100, 22050, 160, 147, 0.0);

    std::vector<std::vector<float>> in, out;
    for (int c = 0; c < channels; ++c)
    {
        in.push_back (noise (sourceFrames, 99u + (uint32_t) c));
        out.emplace_back ((size_t) destinationFrames + 16);
    }

    const int blocks[] = { 3763, 1, 147, 925, 5000, 13 };
    int consumed = 0, produced = 0;
    for (size_t b = 0; consumed < sourceFrames; ++b)
    {
        const int n = std::min (blocks[b % std::size (blocks)], sourceFrames - consumed);
        const float* inputs[2] {};
        float* outputs[2] {};
        for (int c = 0; c < channels; ++c)
        {
            inputs[c] = in[(size_t) c].data() + consumed;
            outputs[c] = out[(size_t) c].data() + produced;
        }
        produced += engine.processWithPath (path, inputs, outputs, n);
        consumed += n;
    }
    EXPECT_EQ (produced, 48002);   // ⌈44101 × 160 / 147⌉
    for (auto& channel : out)
        channel.resize ((size_t) produced);
    return out;
}

struct PathFingerprints
{
    DspPath path;
    uint64_t mono;
    uint64_t stereo;
};

#ifdef _WIN32
// The Windows build's maths library designs the filter a few bits apart
// (taken with MinGW-w64 under Wine).
constexpr PathFingerprints engineFingerprints[] = {
    { DspPath::scalar, 0xcf8fa88956bf7bffull, 0x0e2be585a2fdc655ull },
    { DspPath::sse, 0x83cb0ddf896b7d4cull, 0x9443b56751336f08ull },
    { DspPath::avx2, 0x0653a7fc2ccd7703ull, 0x076bc04b891069a1ull },
};
#else
constexpr PathFingerprints engineFingerprints[] = {
    { DspPath::scalar, 0xabbec9f5b5126388ull, 0xa71e7d706e188ce6ull },
    { DspPath::sse, 0xa9dfd70f6a089f7full, 0x8caa789c7eaba8d7ull },
    { DspPath::avx2, 0x24214fa8252be4e0ull, 0x974a75fd9e2310baull },
};
#endif
}

TEST (ConversionFingerprint, EngineGivesTheSameBitsOnEveryPath)
{
    for (const auto& expected : engineFingerprints)
    {
        if (expected.path != DspPath::scalar && bestDspPath() < expected.path)
            continue;   // the processor lacks these instructions

        SCOPED_TRACE (testing::Message() << "path " << (int) expected.path);
        EXPECT_EQ (fingerprint (resampleOnPath (expected.path, 1)), expected.mono);
        EXPECT_EQ (fingerprint (resampleOnPath (expected.path, 2)), expected.stereo);
    }
}

TEST (ConversionFingerprint, ImportConversionGivesTheSameBits)
{
    if (bestDspPath() != DspPath::avx2)
        GTEST_SKIP() << "the fingerprints were taken on the 8-wide path";

    EXPECT_EQ (fingerprint (convertSample (1)), 0x31a12eab38c7c560ull);
    EXPECT_EQ (fingerprint (convertSample (2)), 0x28e3623efedfb0a9ull);
}
