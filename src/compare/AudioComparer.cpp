#include "compare/AudioComparer.h"

#include "data/SampleData.h"
#include "data/SamplePcmCodec.h"

#include <cstring>

namespace AudioComparer
{
namespace
{
// Frames looked at together: whole blocks that compare equal bytewise are
// passed over without decoding a value.
constexpr int blockFrames = 4096;

struct FrameScan
{
    int firstDifferent = -1;
    int different = 0;
};

// The channel of a side that channel c of the other side is compared with:
// the same one, or the only one of a mono side.
int channelFor (int channel, int numChannels)
{
    return juce::jmin (channel, numChannels - 1);
}

bool sameValue (float x, float y)
{
    return x == y || SamplePcmCodec::encodeValue (x) == SamplePcmCodec::encodeValue (y);
}

// Frames 0 to frames - 1 of both sides; with stopAtFirst the scan ends at
// the first frame that differs.
FrameScan scanFrames (const AudioBuffer& a, const AudioBuffer& b, int frames, bool stopAtFirst)
{
    FrameScan scan;
    const int channels = juce::jmax (a.getNumChannels(), b.getNumChannels());

    if (a.getNumChannels() == 0 || b.getNumChannels() == 0)
        return scan;

    for (int start = 0; start < frames; start += blockFrames)
    {
        const int count = juce::jmin (blockFrames, frames - start);
        bool blockEqual = true;

        for (int c = 0; c < channels && blockEqual; ++c)
            blockEqual = std::memcmp (a.getAudio().getReadPointer (channelFor (c, a.getNumChannels()), start),
                                      b.getAudio().getReadPointer (channelFor (c, b.getNumChannels()), start),
                                      (size_t) count * sizeof (float)) == 0;

        if (blockEqual)
            continue;

        for (int frame = start; frame < start + count; ++frame)
        {
            bool frameEqual = true;

            for (int c = 0; c < channels && frameEqual; ++c)
                frameEqual = sameValue (a.getAudio().getSample (channelFor (c, a.getNumChannels()), frame),
                                        b.getAudio().getSample (channelFor (c, b.getNumChannels()), frame));

            if (frameEqual)
                continue;

            if (scan.firstDifferent < 0)
                scan.firstDifferent = frame;
            ++scan.different;

            if (stopAtFirst)
                return scan;
        }
    }

    return scan;
}
}

bool isSame (const AudioBuffer& a, const AudioBuffer& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumFrames() != b.getNumFrames()
        || a.getSampleRate() != b.getSampleRate())
        return false;

    // The same identity is the same audio; 0 is no identity (without the
    // identity manager every buffer has it).
    const bool sameIdentity = a.getBufferId() != 0 && a.getBufferId() == b.getBufferId();
    return sameIdentity || scanFrames (a, b, a.getNumFrames(), true).different == 0;
}

AudioDifference compare (const AudioBuffer& a, const AudioBuffer& b)
{
    AudioDifference difference;
    difference.channelsA = a.getNumChannels();
    difference.channelsB = b.getNumChannels();
    difference.framesA = a.getNumFrames();
    difference.framesB = b.getNumFrames();
    difference.rateA = a.getSampleRate();
    difference.rateB = b.getSampleRate();

    const int common = juce::jmin (a.getNumFrames(), b.getNumFrames());
    const auto scan = scanFrames (a, b, common, false);
    const int beyond = std::abs (a.getNumFrames() - b.getNumFrames());

    difference.differentFrames = scan.different + beyond;
    difference.firstDifferentFrame = scan.firstDifferent >= 0 ? scan.firstDifferent : (beyond > 0 ? common : -1);
    return difference;
}
}
