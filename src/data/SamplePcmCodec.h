#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// A sample's audio as it lies in files and travels to the device: 16-bit
// big-endian values, the channels of a frame interleaved; one or two
// channels. WAV files take the same values little-endian.
class SamplePcmCodec
{
public:
    enum class ByteOrder { bigEndian, littleEndian };

    // Clamped to the 16-bit range and truncated towards zero; NaN gives 0.
    static int16_t encodeValue (float x);
    static float decodeValue (int16_t v);

    // Encodes frames [firstFrame, firstFrame + frames) of the audio into
    // out, which holds frames * channels * 2 bytes.
    static void encode (const juce::AudioSampleBuffer& audio, int firstFrame, int frames, uint8_t* out,
                        ByteOrder order = ByteOrder::bigEndian);

    // Decodes frames * channels * 2 bytes into the audio's frames from
    // firstFrame on.
    static void decode (const uint8_t* in, juce::AudioSampleBuffer& audio, int firstFrame, int frames,
                        ByteOrder order = ByteOrder::bigEndian);
};
