/*
 * Feeds bytes into one streaming 128-bit XXH3 state and reads digests from it. AudioFingerprint
 * builds on that: it holds back trailing zero bytes so that silence at the end is never hashed,
 * and finish appends the channel count and rate.
 */
#include "library/ContentHash.h"

#include "data/ByteFields.h"
#include "data/SamplePcmCodec.h"

#include <xxhash.h>

void ContentHash::StateDeleter::operator() (XXH3_state_s* s) const
{
    XXH3_freeState (s);
}

ContentHash::ContentHash()
    : state (XXH3_createState())
{
    // XXH3_createState returns null when allocation fails; throwing here lets every other member
    // use state without a check.
    if (state == nullptr)
        throw std::bad_alloc();

    XXH3_128bits_reset (state.get());
}

ContentHash::~ContentHash() = default;

void ContentHash::add (const void* bytes, size_t size)
{
    XXH3_128bits_update (state.get(), bytes, size);
}

juce::MemoryBlock ContentHash::digest() const
{
    XXH128_canonical_t canonical;
    // The canonical form puts the high 64 bits first, big-endian, so the digest bytes do not
    // depend on the machine's byte order.
    XXH128_canonicalFromHash (&canonical, XXH3_128bits_digest (state.get()));
    return juce::MemoryBlock (canonical.digest, sizeof (canonical.digest));
}

juce::MemoryBlock ContentHash::of (const void* bytes, size_t size)
{
    ContentHash hash;
    hash.add (bytes, size);
    return hash.digest();
}

//==============================================================================
void AudioFingerprint::addPcm (const uint8_t* bytes, int size)
{
    int end = size;
    // Trailing zeros are kept out of this piece: for bytes 01 02 00 00, two bytes are hashed and
    // two become pending.
    while (end > 0 && bytes[end - 1] == 0)
        --end;

    // An all-zero piece only adds to the pending count, so silence spanning several calls is held
    // back whole.
    if (end == 0)
    {
        pendingZeroBytes += size;
        return;
    }

    static constexpr uint8_t zeros[4096] {};
    // The pending zeros were not trailing after all, so they go into the hash ahead of these
    // bytes, at most 4096 per update.
    for (; pendingZeroBytes > 0; pendingZeroBytes -= (juce::int64) std::min<juce::int64> (pendingZeroBytes, sizeof (zeros)))
        hash.add (zeros, (size_t) std::min<juce::int64> (pendingZeroBytes, sizeof (zeros)));

    hash.add (bytes, (size_t) end);
    pendingZeroBytes = size - end;
}

template <typename Sample, typename Encode>
void AudioFingerprint::addFrames (const Sample* const* channelData, int channels, int frames, Encode encode)
{
    const int bytes = frames * channels * 2;

    if (bytes > encodedCapacity)
    {
        encoded.realloc ((size_t) bytes);
        encodedCapacity = bytes;
    }

    // Interleaved as a sample chunk stores it: with 2 channels, frame 1 of channel 0 lands at byte
    // offset 4.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            ByteFields::putBigEndian16 (encoded.get() + (f * channels + c) * 2, encode (channelData[c][f]));

    addPcm (encoded.get(), bytes);
}

void AudioFingerprint::addAudio (const float* const* channelData, int channels, int frames)
{
    addFrames (channelData, channels, frames, [] (float x) { return SamplePcmCodec::encodeValue (x); });
}

void AudioFingerprint::addAudio (const int* const* channelData, int channels, int frames)
{
    // The top 16 bits are the sample: 0x12340000 shifts to 0x1234, and the low bits are dropped.
    addFrames (channelData, channels, frames, [] (int x) { return (int) (int16_t) (x >> 16); });
}

juce::MemoryBlock AudioFingerprint::finish (int channels, int sampleRate)
{
    // The format last, so that the same values at another rate or in
    // another channel layout differ.
    uint8_t format[5];
    format[0] = (uint8_t) channels;
    ByteFields::putLittleEndian32 (format + 1, sampleRate);
    hash.add (format, sizeof (format));
    return hash.digest();
}
