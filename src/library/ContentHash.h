#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

struct XXH3_state_s;

// A 128-bit digest of bytes fed in pieces (xxHash's XXH3): fast enough to
// keep up with reading the files, and wide enough that different contents
// never meet in practice. Digests are 16 bytes, the high half first.
class ContentHash
{
public:
    static constexpr size_t digestSize = 16;

    ContentHash();
    ~ContentHash();

    ContentHash (const ContentHash&) = delete;
    ContentHash& operator= (const ContentHash&) = delete;

    void add (const void* bytes, size_t size);

    // The digest of everything added so far.
    juce::MemoryBlock digest() const;

    static juce::MemoryBlock of (const void* bytes, size_t size);

private:
    struct StateDeleter { void operator() (XXH3_state_s*) const; };
    std::unique_ptr<XXH3_state_s, StateDeleter> state;
};

// What makes two pieces of audio the same: the same channel count, the
// same rate and the same 16-bit values, frames in order, each as sample
// chunks store it (big-endian), up to silence at the end. Float audio is
// encoded as the chunks encode it, so a WAV file and a sample that holds
// its values meet; the silent frame that an import adds to the end of every
// sample makes no difference.
class AudioFingerprint
{
public:
    // PCM bytes as a sample chunk stores them.
    void addPcm (const uint8_t* bytes, int size);

    // Frames of float audio, one array per channel.
    void addAudio (const float* const* channelData, int channels, int frames);

    // Frames of integer audio as audio file readers give it, left-justified
    // in 32 bits; the top 16 bits of each value are the sample's.
    void addAudio (const int* const* channelData, int channels, int frames);

    // The fingerprint of the values added, taken as audio of this format.
    juce::MemoryBlock finish (int channels, int sampleRate);

private:
    ContentHash hash;
    // Zero bytes held back until something other than silence follows.
    juce::int64 pendingZeroBytes = 0;
    template <typename Sample, typename Encode>
    void addFrames (const Sample* const* channelData, int channels, int frames, Encode encode);

    juce::HeapBlock<uint8_t> encoded;
    int encodedCapacity = 0;
};
