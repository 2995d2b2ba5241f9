#pragma once

#include "data/SampleData.h"

#include <cstdint>
#include <functional>

// A sample as the chunk "3872SmpD" of the program's files: the parameter
// block, the header and 8 bytes of padding, the PCM, and 1 to 16 bytes of
// padding. Failures throw Exception with the message key.
class SampleChunk
{
public:
    static int size (const SampleData& sample);
    static void write (const SampleData& sample, juce::OutputStream& stream);

    // The sample takes what the chunk holds; chunks of older format
    // versions are brought up to date.
    static void read (SampleData& sample, juce::InputStream& stream);

    // What a sample chunk holds, told without decoding its audio.
    struct Summary
    {
        juce::String name { SampleData::defaultName };
        int channels = 2;
        int frames = 0;
        double sampleRate = 48000.0;
        SampleData::Parameters parameters {};
    };

    using PcmBlockHandler = std::function<void (const uint8_t* pcm, int bytes)>;

    // Reads a chunk as read does, with the same checks and Exceptions, but
    // hands the PCM bytes of its whole frames to pcmBlock as the chunk
    // stores them, a block at a time, instead of decoding them.
    static Summary summarise (juce::InputStream& stream, const PcmBlockHandler& pcmBlock);
};
