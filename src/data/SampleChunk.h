#pragma once

#include <juce_core/juce_core.h>

class SampleData;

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
};
