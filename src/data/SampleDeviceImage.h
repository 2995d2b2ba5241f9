#pragma once

#include "data/SampleData.h"

#include <cstdint>

// A sample's byte images, the same in the program's files and on the wire:
// the 64-byte parameter block, the 8-byte header, and the PCM that the
// header announces (big-endian 16-bit, see SamplePcmCodec).
class SampleDeviceImage
{
public:
    static constexpr int parameterBlockSize = 64;
    static constexpr int headerSize = 8;

    static void buildParameterBlock (const SampleData& sample, uint8_t* block);
    static void parseParameterBlock (SampleData& sample, const uint8_t* block);

    // The parameters a parameter block holds, clamped for a sample of the
    // given length. The original BPM stands in the header, not the block.
    static SampleData::Parameters parametersOfBlock (const uint8_t* block, int frames, int originalBpm);
    static void buildHeader (const SampleData& sample, uint8_t* header);

    // Encodes whole frames from firstFrame on into dest, as many as fit in
    // capacity bytes; returns the bytes written.
    static int encodePcm (const SampleData& sample, uint8_t* dest, int capacity, int firstFrame = 0);

    // Sizes the audio from the header and decodes the whole frames among the
    // PCM bytes available; the rest stays silent. A count beyond both the
    // bytes available and the device's sample memory is taken as the
    // latter. With reclampParameters every parameter is set again so that
    // start and end fit the new length.
    static void decodeHeaderAndPcm (SampleData& sample, const uint8_t* header, const uint8_t* pcm,
                                    juce::int64 pcmBytesAvailable, bool reclampParameters);

    // Takes the rate, channels, tempo and flag of a header and sizes the
    // audio (see decodeHeaderAndPcm) without clearing it; returns the frames
    // to decode. The caller decodes them and silences the frames after them.
    static int takeHeader (SampleData& sample, const uint8_t* header, juce::int64 pcmBytesAvailable);

    static int32_t pcmByteCountOfHeader (const uint8_t* header);
    static double sampleRateOfHeader (const uint8_t* header);
    static int channelsOfHeader (const uint8_t* header);
    static int rateCodeForSampleRate (double rate);
};
