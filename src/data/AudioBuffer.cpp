#include "data/AudioBuffer.h"

#ifndef _WIN32
 #include <sys/mman.h>
 #include <unistd.h>
#endif

namespace
{
// Maps in the whole pages of a block of fresh memory with one call, sparing
// the page fault each of them would cost when first written; a system that
// cannot leaves them to fault in as usual.
void mapInForWriting (const float* start, const float* end)
{
#ifdef MADV_POPULATE_WRITE
    const auto pageSize = (uintptr_t) ::sysconf (_SC_PAGESIZE);
    const auto first = ((uintptr_t) start + pageSize - 1) / pageSize * pageSize;
    const auto last = (uintptr_t) end / pageSize * pageSize;

    if (last > first)
        ::madvise (reinterpret_cast<void*> (first), last - first, MADV_POPULATE_WRITE);
#else
    juce::ignoreUnused (start, end);
#endif
}
}

int AudioBufferIdManager::newBufferId()
{
    auto* manager = getInstancePointer();
    return manager != nullptr ? manager->nextId() : 0;
}

AudioBuffer::AudioBuffer()
    : audio (2, 0), bufferId (AudioBufferIdManager::newBufferId())
{
}

AudioBuffer::AudioBuffer (const AudioBuffer& other)
    : audio (other.audio), sampleRate (other.sampleRate), bufferId (other.bufferId)
{
}

AudioBuffer& AudioBuffer::operator= (const AudioBuffer& other)
{
    if (this != &other)
    {
        audio.makeCopyOf (other.audio);
        sampleRate = other.sampleRate;
        bufferId = other.bufferId;
    }
    return *this;
}

void AudioBuffer::resize (int channels, int frames, double newSampleRate, bool keepExistingContent)
{
    audio.setSize (channels, frames, keepExistingContent, ! keepExistingContent, false);

    if (! keepExistingContent)
        audio.clear();

    sampleRate = newSampleRate;
    bufferId = AudioBufferIdManager::newBufferId();
}

void AudioBuffer::resizeToOverwrite (int channels, int frames, double newSampleRate)
{
    if (channels != getNumChannels() || frames != getNumFrames())
    {
        // A buffer the framework takes for clear would be allocated cleared.
        audio.setNotClear();
        audio.setSize (channels, frames, false, false, false);

        // The framework puts the channels one after the other in one block.
        if (channels > 0)
            mapInForWriting (audio.getReadPointer (0), audio.getReadPointer (channels - 1) + frames);
    }

    sampleRate = newSampleRate;
    bufferId = AudioBufferIdManager::newBufferId();
}

void AudioBuffer::copyAudioFrom (const AudioBuffer& other)
{
    // Identity 0 means none was handed out: such audio is always copied.
    if (this != &other && (bufferId != other.bufferId || bufferId == 0))
        AudioBuffer::operator= (other);
}

void AudioBuffer::takeAudioFrom (AudioBuffer&& other)
{
    if (this == &other)
        return;

    audio = std::move (other.audio);
    other.audio.setSize (audio.getNumChannels(), 0);
    sampleRate = other.sampleRate;
    bufferId = other.bufferId;
    other.bufferId = AudioBufferIdManager::newBufferId();
}
