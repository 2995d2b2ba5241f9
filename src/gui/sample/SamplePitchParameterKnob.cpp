/*
 * Shows a sample's 0–127 fine-tune value as cents and reads typed cents back, drawing the knob
 * with the centre knob's frame count.
 */
#include "gui/sample/SamplePitchParameterKnob.h"

#include "data/SampleParameterTexts.h"
#include "gui/sample/SampleCenterParameterKnob.h"

namespace
{
constexpr int maximumValue = 127;
constexpr int centsLimit = 99;
constexpr int valueWithoutMatch = 64;
}

SamplePitchParameterKnob::SamplePitchParameterKnob (const juce::String& name, int id)
    : SampleParameterKnob (name, id, 0, maximumValue, "ParameterKnobCenter127",
                           SampleCenterParameterKnob::centerFrameCount)
{
    valueShown();
}

int SamplePitchParameterKnob::centsOf (int value)
{
    return SampleParameterTexts::tuneCents (value);
}

juce::String SamplePitchParameterKnob::valueToText (double value) const
{
    return juce::String (centsOf (juce::roundToInt (value)));
}

double SamplePitchParameterKnob::textToValue (const juce::String& text) const
{
    // Typed cents are rounded and clamped to ±99, so "150" reads as 99.
    const int cents = juce::jlimit (-centsLimit, centsLimit, juce::roundToInt (text.trim().getDoubleValue()));

    // The lowest value whose cents reach the typed figure is taken; when no value reaches it, 64
    // is returned.
    for (int value = 0; value <= maximumValue; ++value)
        if (centsOf (value) >= cents)
            return value;

    return valueWithoutMatch;
}
