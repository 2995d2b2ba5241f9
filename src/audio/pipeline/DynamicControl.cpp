/*
 * Processes blocks of per-channel float audio in place: a DC-cutting one-pole filter, a gain in
 * decibels, a pan that acts only on two channels, a fade whose gain follows a frame counter, and
 * held peak meters in decibels. CDynamicControl::process runs them in a fixed order: per channel,
 * the filter, then the gain, then the pan; then the fade across all channels frame by frame; then
 * the meters. The meters keep their maxima until reset or resetMeters.
 */
#include "audio/pipeline/DynamicControl.h"

#include <algorithm>
#include <cmath>

void CDcCutFilter::setEnabled (bool shouldBeOn)
{
    enabled = shouldBeOn;
    // The coefficient depends on both the switch and the rate, so each setter recomputes it.
    updateCoefficient();
}

void CDcCutFilter::setSampleRate (int rate)
{
    sampleRate = rate;
    updateCoefficient();
}

void CDcCutFilter::updateCoefficient()
{
    if (! enabled)
        coefficient = offCoefficient;
    else
        coefficient = sampleRate > 192000 ? 0.9999978f : 0.99987f;
}

void CDcCutFilter::reset()
{
    lastInput.fill (0.0f);
    lastOutput.fill (0.0f);
}

void CDcCutFilter::process (float* samples, int channel, int frames)
{
    // Off, the filter would only add rounding noise: skip it.
    if (! enabled)
        return;

    // The previous input and output are kept per channel, so a channel's consecutive blocks join
    // without a step; reset zeroes them.
    float x1 = lastInput[(size_t) channel];
    float y1 = lastOutput[(size_t) channel];
    for (int i = 0; i < frames; ++i)
    {
        const float x = samples[i];
        // One-pole high-pass: the difference of inputs removes the constant part, and the feedback
        // by the coefficient keeps the slow rest. A constant input of 1 from rest gives 1, then
        // 0.99987, then decays towards 0.
        y1 = x - x1 + coefficient * y1;
        x1 = x;
        samples[i] = y1;
    }
    lastInput[(size_t) channel] = x1;
    lastOutput[(size_t) channel] = y1;
}

//==============================================================================
void CGainControl::setGainDb (double newGainDb)
{
    gainDb = newGainDb;
    // Decibels to a linear factor: -6 dB gives about 0.501, and 0 dB gives 1.
    linearGain = (float) std::pow (10.0, gainDb / 20.0);
}

void CGainControl::process (float* samples, int frames) const
{
    if (isNeutral())
        return;
    for (int i = 0; i < frames; ++i)
        samples[i] *= linearGain;
}

//==============================================================================
void CPanControl::setPan (double newPan)
{
    pan = std::clamp (newPan, -1.0, 1.0);
}

float CPanControl::getChannelGain (int channel) const
{
    // Only the side the pan points away from is lowered: pan 0.5 gives channel 0 a gain of 0.5 and
    // channel 1 a gain of 1. Channels past the second stay at 1.
    if (channel == 0)
        return (float) std::min (1.0, 1.0 - pan);
    if (channel == 1)
        return (float) std::min (1.0, 1.0 + pan);
    return 1.0f;
}

//==============================================================================
void CFadeControl::setFadeTimes (double fadeInSeconds, double fadeOutSeconds)
{
    // Times become whole frames, truncated; a negative time gives 0, which turns that ramp off and
    // avoids any division below.
    fadeInFrames = std::max<int64_t> (0, (int64_t) (fadeInSeconds * sampleRate));
    fadeOutFrames = std::max<int64_t> (0, (int64_t) (fadeOutSeconds * sampleRate));
}

float CFadeControl::nextGain()
{
    double gain = 1.0;
    if (position < fadeInFrames)
        gain = (double) position / (double) fadeInFrames;
    // Where the ramps overlap, the lower gain wins. With a fade-out of 4 frames over a length of
    // 10, positions 6 to 9 give 0.75, 0.5, 0.25 and 0.
    if (fadeOutFrames > 0 && position >= length - fadeOutFrames)
        gain = std::min (gain, (double) (length - 1 - position) / (double) fadeOutFrames);
    ++position;
    return (float) std::clamp (gain, 0.0, 1.0);
}

//==============================================================================
namespace
{
// The largest magnitude of a block (NaNs are passed over). Eight running
// maxima, which the compiler keeps in one vector register.
float peakOf (const float* samples, int frames)
{
    constexpr int lanes = 8;
    float lanePeaks[lanes] = {};
    int i = 0;
    // A block shorter than eight frames skips this loop and leaves every lane at 0; the loop below
    // takes any tail.
    for (; i + lanes <= frames; i += lanes)
        for (int k = 0; k < lanes; ++k)
            lanePeaks[k] = std::max (lanePeaks[k], std::abs (samples[i + k]));

    float peak = *std::max_element (std::begin (lanePeaks), std::end (lanePeaks));
    for (; i < frames; ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}
}

CDynamicControlParams::CDynamicControlParams (int channels)
    : numChannels (std::clamp (channels, 0, maxChannels))
{
}

void CDynamicControl::process (float* const* channels, int numChannelsInBlock, int frames)
{
    const int count = std::min (numChannelsInBlock, numChannels);

    for (int c = 0; c < count; ++c)
    {
        dcCut.process (channels[c], c, frames);
        gain.process (channels[c], frames);
        // Pan applies only when exactly two channels are processed; a mono block passes through
        // unchanged.
        if (! pan.isBypassed() && count == 2)
            for (int i = 0; i < frames; ++i)
                channels[c][i] *= pan.getChannelGain (c);
    }

    if (! fade.isNeutral())
        applyFade (channels, count, frames);

    for (int c = 0; c < count; ++c)
    {
        const float peak = peakOf (channels[c], frames);
        // A silent block has no finite logarithm and leaves the held value as it is; a peak of 0.5
        // gives about -6 dB.
        if (peak > 0.0f)
            peaks[(size_t) c] = std::max (peaks[(size_t) c], 20.0f * std::log10 (peak));
    }
}

void CDynamicControl::applyFade (float* const* channels, int count, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        const float g = fade.nextGain();
        // One gain per frame, shared by every channel, so the fade advances one position per
        // frame.
        for (int c = 0; c < count; ++c)
            channels[c][i] *= g;
    }
}

void CDynamicControl::reset()
{
    dcCut.reset();
    fade.reset();
    resetMeters();
}

void CDynamicControl::resetMeters()
{
    peaks.fill (silentPeakDb);
}
