#include "data/SamplePcmCodec.h"

#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

// Scaling by a power of two is exact in float and the conversion to an
// integer truncates towards zero; clamping to integer bounds before the
// truncation gives what clamping after it would. NaN fails both comparisons
// and leaves as 0. Written as selects so that blocks of audio convert in
// vector registers.
int16_t SamplePcmCodec::encodeValue (float x)
{
    float scaled = x * 32768.0f;
    scaled = scaled > -32768.0f ? scaled : -32768.0f;
    scaled = scaled < 32767.0f ? scaled : 32767.0f;
    const auto value = (int32_t) scaled;
    return (int16_t) (x == x ? value : 0);
}

float SamplePcmCodec::decodeValue (int16_t v)
{
    return (float) v * (1.0f / 32768.0f);
}

namespace
{
// One channel's frames in the interleaved big-endian PCM of a sample with
// one or two channels (all that the header can describe). The frame stride
// is known at compile time and each value moves as one 16-bit word, which
// lets the compiler convert whole vectors of frames.
using ByteOrder = SamplePcmCodec::ByteOrder;

template <int channels, bool bigEndian>
void encodeChannel (const float* in, uint8_t* out, int frames)
{
    for (int f = 0; f < frames; ++f)
    {
        const auto value = (uint16_t) SamplePcmCodec::encodeValue (in[f]);
        const auto word = bigEndian ? juce::ByteOrder::swapIfLittleEndian (value) : juce::ByteOrder::swapIfBigEndian (value);
        std::memcpy (out + f * channels * 2, &word, 2);
    }
}

template <int channels>
void encodeChannel (const float* in, uint8_t* out, int frames, ByteOrder order)
{
    order == ByteOrder::bigEndian ? encodeChannel<channels, true> (in, out, frames)
                                  : encodeChannel<channels, false> (in, out, frames);
}

#if defined (__SSE2__)
// Four values at once, exactly as encodeSampleValue does one: NaN becomes 0,
// the rest is clamped to the 16-bit range and truncated towards zero.
__m128i encodeFourValues (__m128 x)
{
    auto scaled = _mm_and_ps (_mm_mul_ps (x, _mm_set1_ps (32768.0f)), _mm_cmpord_ps (x, x));
    scaled = _mm_min_ps (_mm_max_ps (scaled, _mm_set1_ps (-32768.0f)), _mm_set1_ps (32767.0f));
    return _mm_cvttps_epi32 (scaled);
}

__m128i encodeEightValues (const float* in)
{
    return _mm_packs_epi32 (encodeFourValues (_mm_loadu_ps (in)), encodeFourValues (_mm_loadu_ps (in + 4)));
}

__m128i bigEndianWords (__m128i words)
{
    return _mm_or_si128 (_mm_slli_epi16 (words, 8), _mm_srli_epi16 (words, 8));
}

// Encodes the frames from firstFrame on in whole groups of eight; returns
// the frames encoded. The compiler interleaves two channels poorly, and the
// conversion is a large part of the time a bank file takes; so it is for
// decoding below.
int encodeFrameVectors (const juce::AudioSampleBuffer& audio, int firstFrame, uint8_t* out, int frames, ByteOrder order)
{
    const int channels = audio.getNumChannels();

    if (channels != 1 && channels != 2)
        return 0;

    const float* left = audio.getReadPointer (0, firstFrame);
    const float* right = audio.getReadPointer (channels - 1, firstFrame);
    const bool bigEndian = order == ByteOrder::bigEndian;
    const auto ordered = [bigEndian] (__m128i words) { return bigEndian ? bigEndianWords (words) : words; };
    int f = 0;

    for (; f + 8 <= frames; f += 8)
    {
        const auto first = encodeEightValues (left + f);

        if (channels == 1)
        {
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + f * 2), ordered (first));
        }
        else
        {
            const auto second = encodeEightValues (right + f);
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + f * 4), ordered (_mm_unpacklo_epi16 (first, second)));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + f * 4 + 16), ordered (_mm_unpackhi_epi16 (first, second)));
        }
    }

    return f;
}

// Four sign-extended 16-bit values to floats, as decodeSampleValue does one.
__m128 decodeFourValues (__m128i values)
{
    return _mm_mul_ps (_mm_cvtepi32_ps (values), _mm_set1_ps (1.0f / 32768.0f));
}

// Decodes whole groups of eight frames into the frames from firstFrame on;
// returns the frames decoded.
int decodeFrameVectors (const uint8_t* in, juce::AudioSampleBuffer& audio, int firstFrame, int frames, ByteOrder order)
{
    const int channels = audio.getNumChannels();

    if (channels != 1 && channels != 2)
        return 0;

    float* left = audio.getWritePointer (0, firstFrame);
    float* right = audio.getWritePointer (channels - 1, firstFrame);
    const bool bigEndian = order == ByteOrder::bigEndian;
    const auto ordered = [bigEndian] (__m128i words) { return bigEndian ? bigEndianWords (words) : words; };
    int f = 0;

    for (; f + 8 <= frames; f += 8)
    {
        const auto first = ordered (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + f * channels * 2)));

        if (channels == 1)
        {
            _mm_storeu_ps (left + f, decodeFourValues (_mm_srai_epi32 (_mm_unpacklo_epi16 (first, first), 16)));
            _mm_storeu_ps (left + f + 4, decodeFourValues (_mm_srai_epi32 (_mm_unpackhi_epi16 (first, first), 16)));
        }
        else
        {
            // Each 32-bit lane holds a frame: the left value low, the right high.
            const auto second = ordered (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + f * 4 + 16)));
            _mm_storeu_ps (left + f, decodeFourValues (_mm_srai_epi32 (_mm_slli_epi32 (first, 16), 16)));
            _mm_storeu_ps (left + f + 4, decodeFourValues (_mm_srai_epi32 (_mm_slli_epi32 (second, 16), 16)));
            _mm_storeu_ps (right + f, decodeFourValues (_mm_srai_epi32 (first, 16)));
            _mm_storeu_ps (right + f + 4, decodeFourValues (_mm_srai_epi32 (second, 16)));
        }
    }

    return f;
}
#else
int encodeFrameVectors (const juce::AudioSampleBuffer&, int, uint8_t*, int, ByteOrder)
{
    return 0;
}

int decodeFrameVectors (const uint8_t*, juce::AudioSampleBuffer&, int, int, ByteOrder)
{
    return 0;
}
#endif

template <int channels, bool bigEndian>
void decodeChannel (const uint8_t* in, float* out, int frames)
{
    for (int f = 0; f < frames; ++f)
    {
        uint16_t word;
        std::memcpy (&word, in + f * channels * 2, 2);
        const auto value = bigEndian ? juce::ByteOrder::swapIfLittleEndian (word) : juce::ByteOrder::swapIfBigEndian (word);
        out[f] = SamplePcmCodec::decodeValue ((int16_t) value);
    }
}

template <int channels>
void decodeChannel (const uint8_t* in, float* out, int frames, ByteOrder order)
{
    order == ByteOrder::bigEndian ? decodeChannel<channels, true> (in, out, frames)
                                  : decodeChannel<channels, false> (in, out, frames);
}
}

void SamplePcmCodec::encode (const juce::AudioSampleBuffer& audio, int firstFrame, int frames, uint8_t* out, ByteOrder order)
{
    const int channels = audio.getNumChannels();
    const int frameBytes = channels * 2;

    // The frames after the last group of eight go one value at a time.
    const int done = encodeFrameVectors (audio, firstFrame, out, frames, order);

    for (int c = 0; c < channels; ++c)
    {
        const float* in = audio.getReadPointer (c, firstFrame) + done;
        auto* channelOut = out + done * frameBytes + c * 2;
        channels == 1 ? encodeChannel<1> (in, channelOut, frames - done, order) : encodeChannel<2> (in, channelOut, frames - done, order);
    }
}

void SamplePcmCodec::decode (const uint8_t* in, juce::AudioSampleBuffer& audio, int firstFrame, int frames, ByteOrder order)
{
    const int channels = audio.getNumChannels();

    // The frames after the last group of eight go one value at a time.
    const int done = decodeFrameVectors (in, audio, firstFrame, frames, order);

    for (int c = 0; c < channels; ++c)
    {
        const auto* channelIn = in + done * channels * 2 + c * 2;
        auto* out = audio.getWritePointer (c, firstFrame) + done;
        channels == 1 ? decodeChannel<1> (channelIn, out, frames - done, order) : decodeChannel<2> (channelIn, out, frames - done, order);
    }
}
