#pragma once

#include <juce_core/juce_core.h>

class SampleData;

// The WAV file of a sample in a bank folder: 16-bit PCM at the sample's
// rate, mono or stereo as the sample is, without the guard frame. The start
// and end points travel as the one loop of a "smpl" chunk (whose unity note
// is the key that plays the slot) and as the cue points 1 and 2:
//      0  "RIFF", size, "WAVE"
//     12  "fmt ", 16: PCM, channels, rate, bytes per second, frame size, 16
//     36  "smpl", 60: manufacturer 0, product 0, sample period in ns,
//         unity note, pitch fraction 0, SMPTE 0, 0, one loop, no sampler
//         data; the loop: id 0, forward, start, end, fraction 0, endless
//    104  "cue ", 52: two points of 24 bytes: id, position, "data", 0, 0, frame
//    164  "data", PCM little-endian, channel 0 first in each frame
// All numbers little-endian.
namespace WaveFile
{
    constexpr int headerSize = 172;

    // The frames the file holds: all but the guard frame.
    int framesOf (const SampleData& sample);

    // The bytes before the PCM.
    juce::MemoryBlock buildHeader (const SampleData& sample, double sampleRate, int unityNote);

    // The header and the PCM; false when the stream refused a write.
    // `written` hears the PCM bytes of every block as it goes.
    bool write (const SampleData& sample, double sampleRate, int unityNote, juce::OutputStream& out,
                const std::function<void (int bytes)>& written = {});

    // Reads a file as write() makes it for audio of this shape: 16-bit PCM
    // of these channels and rate, frames - 1 frames (chunks other than the
    // format and the audio are passed over). The sample takes `frames`
    // frames at the rate; the last, the guard frame, is left to the caller.
    // False for any other file, which is then read as any audio file is.
    bool readAsWritten (const juce::File& file, int channels, int sampleRate, int frames, SampleData& sample);
}
