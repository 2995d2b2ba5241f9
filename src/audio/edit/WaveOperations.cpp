/*
 * Edits a sample's audio and its start and end points within a selection of frames and two channel
 * flags. Every sample keeps a guard frame after its real frames, so the last selectable frame is
 * numFrames − 2. Each edit keeps to the real frames or rebuilds the guard. Each edit checks the
 * selection through Span and fitsRealFrames and returns invalidSelectionKey or an empty string.
 * Points are moved or reset so they stay on real frames, and separateEqualPoints pulls equal
 * points apart where it can.
 */
#include "audio/edit/WaveOperations.h"

#include "data/SampleData.h"

#include <algorithm>
#include <cmath>

namespace
{
// The selected frames. The count is worked out in 64 bits, since a start
// and an end from outside (a file, the command line) may be anything.
struct Span
{
    int start, end;
    juce::int64 count;
};

Span spanOf (const WaveSelectedStatus& selection)
{
    // Start 10 and end 19 give a count of 10; an end before the start gives a count of 0 or less,
    // which fitsRealFrames rejects.
    return { selection.start, selection.end, (juce::int64) selection.end - selection.start + 1 };
}

bool anyChannelFlag (const WaveSelectedStatus& selection)
{
    // Only two channel flags exist, so a third channel is never selected.
    return selection.channelFlags[0] != 0 || selection.channelFlags[1] != 0;
}

bool isChannelSelected (const WaveSelectedStatus& selection, int channel)
{
    return channel < 2 && selection.channelFlags[channel] != 0;
}

// At least one frame, none of them before the first or at or after the guard
// frame.
bool fitsRealFrames (const SampleData& sample, const Span& span)
{
    // With 100 frames the guard is frame 99, so end may be at most 98.
    return span.start >= 0 && span.count >= 1 && span.end <= sample.getNumFrames() - 2;
}

// Delete and Truncate also need a channel, although they cut every channel.
bool fitsForCutting (const SampleData& sample, const Span& span, const WaveSelectedStatus& selection)
{
    return anyChannelFlag (selection) && fitsRealFrames (sample, span);
}

// Multiplies the selected frames of the selected channels by a ramp that
// starts at `first` and grows by `slope` per frame, clamped to 0 ... 1.
void applyRamp (SampleData& sample, const WaveSelectedStatus& selection, float first, float slope)
{
    const auto span = spanOf (selection);

    for (int c = 0; c < sample.getNumChannels(); ++c)
    {
        if (! isChannelSelected (selection, c))
            continue;

        auto* data = sample.getAudio().getWritePointer (c);
        float gain = first;

        for (int f = span.start; f <= span.end; ++f)
        {
            // The clamp keeps a gain that float rounding pushes just past 0 or 1 within the 0 to 1
            // range.
            data[f] *= juce::jlimit (0.0f, 1.0f, gain);
            gain += slope;
        }
    }
    sample.takeNewBufferId();
}

int movedPoint (int point, const Span& span)
{
    // Points after the span's start move back by the span's length, and points inside it go to its
    // start. With span 10 to 19, point 25 becomes 15 and point 14 becomes 10; point 10 and earlier
    // points stay where they are.
    return point > span.start ? std::max (point - (int) span.count, span.start) : point;
}
}

namespace WaveOperations
{
void separateEqualPoints (SampleData& sample)
{
    const int start = sample.getParameter (SampleData::start);
    const int end = sample.getParameter (SampleData::end);

    if (start != end)
        return;

    // Start moves back one frame where it can; at frame 0, end moves forward instead, but never
    // past the last real frame.
    if (start >= 1)
        sample.setParameter (SampleData::start, start - 1);
    else
        sample.setParameter (SampleData::end, std::min (end + 1, sample.getNumFrames() - 2));
}

juce::String deleteSelection (SampleData& sample, const WaveSelectedStatus& selection)
{
    const auto span = spanOf (selection);

    if (! fitsForCutting (sample, span, selection))
        return invalidSelectionKey;

    const int frames = sample.getNumFrames();
    const int remaining = frames - (int) span.count;

    // One frame or none left means at most the guard remained, so the sample is emptied and both
    // points reset to 0.
    if (remaining <= 1)
    {
        sample.resize (sample.getNumChannels(), 0, sample.getSampleRate(), false);
        sample.setParameter (SampleData::start, 0);
        sample.setParameter (SampleData::end, 0);
    }
    else
    {
        for (int c = 0; c < sample.getNumChannels(); ++c)
        {
            auto* data = sample.getAudio().getWritePointer (c);
            // Copies the frames after the span, the guard included, down over the span. A forward
            // copy works here because the destination starts before the source.
            std::copy (data + span.end + 1, data + frames, data + span.start);
        }

        // The points are read and moved before the resize, and the copy comes first, because the
        // resize drops the tail.
        const int start = movedPoint (sample.getParameter (SampleData::start), span);
        const int end = movedPoint (sample.getParameter (SampleData::end), span);
        sample.resize (sample.getNumChannels(), remaining, sample.getSampleRate(), true);
        sample.setParameter (SampleData::start, start);
        sample.setParameter (SampleData::end, end);
    }

    separateEqualPoints (sample);
    return {};
}

juce::String truncate (SampleData& sample, const WaveSelectedStatus& selection)
{
    const auto span = spanOf (selection);

    if (! fitsForCutting (sample, span, selection))
        return invalidSelectionKey;

    for (int c = 0; c < sample.getNumChannels(); ++c)
    {
        auto* data = sample.getAudio().getWritePointer (c);
        // The kept frames move to the front; the sample is then cut to them plus one frame for the
        // guard.
        std::copy (data + span.start, data + span.end + 1, data);
    }

    // The frame after the kept ones becomes the guard frame, silent.
    sample.resize (sample.getNumChannels(), (int) span.count + 1, sample.getSampleRate(), true);

    for (int c = 0; c < sample.getNumChannels(); ++c)
        sample.getAudio().setSample (c, (int) span.count, 0.0f);

    sample.setParameter (SampleData::start, 0);
    // Selecting 10 to 19 leaves 11 frames: real frames 0 to 9, with points at 0 and 9.
    sample.setParameter (SampleData::end, (int) span.count - 1);
    return {};
}

juce::String silence (SampleData& sample, const WaveSelectedStatus& selection)
{
    const auto span = spanOf (selection);

    if (! fitsRealFrames (sample, span))
        return invalidSelectionKey;

    for (int c = 0; c < sample.getNumChannels(); ++c)
        if (isChannelSelected (selection, c))
            sample.getAudio().clear (c, span.start, (int) span.count);

    sample.takeNewBufferId();
    return {};
}

juce::String normalize (SampleData& sample, const WaveSelectedStatus&)
{
    // The guard frame is left out of the peak; an empty sample gives 0 here, so no frames are
    // read.
    const int realFrames = std::max (0, sample.getNumFrames() - 1);
    float peak = 0.0f;

    for (int c = 0; c < sample.getNumChannels(); ++c)
    {
        const auto* data = sample.getAudio().getReadPointer (c);
        for (int f = 0; f < realFrames; ++f)
            peak = std::max (peak, std::abs (data[f]));
    }

    if (peak > 0.0f)
    {
        // A peak of 0.5 gives a gain of 2, and the gain applies to every frame of every channel,
        // whatever the selection.
        const float gain = 1.0f / peak;
        sample.getAudio().applyGain (gain);
    }

    sample.takeNewBufferId();
    return {};
}

juce::String fadeIn (SampleData& sample, const WaveSelectedStatus& selection)
{
    const auto span = spanOf (selection);

    if (! fitsRealFrames (sample, span))
        return invalidSelectionKey;

    // With a count of 4 the gains are 0, 0.25, 0.5 and 0.75, so the last selected frame does not
    // reach full level.
    applyRamp (sample, selection, 0.0f, 1.0f / (float) span.count);
    return {};
}

juce::String fadeOut (SampleData& sample, const WaveSelectedStatus& selection)
{
    const auto span = spanOf (selection);

    if (! fitsRealFrames (sample, span))
        return invalidSelectionKey;

    const float slope = -1.0f / (float) span.count;
    // With a count of 4 the gains are 0.75, 0.5, 0.25 and 0, so the last selected frame is
    // silenced.
    applyRamp (sample, selection, slope + 1.0f, slope);
    return {};
}

WaveSelectedStatus selectAll (const SampleData& sample)
{
    WaveSelectedStatus selection;
    const int frames = sample.getNumFrames();
    // With one frame or none there is no real frame, and start −1 makes fitsRealFrames reject the
    // selection.
    selection.start = frames <= 1 ? -1 : 0;
    selection.end = frames <= 1 ? 0 : frames - 2;
    selection.channelFlags[0] = selection.channelFlags[1] = 1;
    return selection;
}

WaveSelectedStatus selectBetweenPoints (const SampleData& sample)
{
    const int start = sample.getParameter (SampleData::start);
    const int end = sample.getParameter (SampleData::end);

    WaveSelectedStatus selection;
    // The bounds are ordered because the start point may lie after the end point.
    selection.start = std::min (start, end);
    selection.end = std::max (start, end);
    selection.channelFlags[0] = selection.channelFlags[1] = 1;
    return selection;
}

bool pointsForSelection (const SampleData& sample, const WaveSelectedStatus& selection, int& start, int& end)
{
    // Without a selected channel no points are given; otherwise equal bounds are pulled apart the
    // way separateEqualPoints does for the sample's points.
    if (! anyChannelFlag (selection))
        return false;

    start = selection.start;
    end = selection.end;

    if (start == end)
    {
        if (start >= 1)
            --start;
        else
        {
            start = 0;
            end = std::min (end + 1, sample.getNumFrames() - 2);
        }
    }
    return true;
}
}
