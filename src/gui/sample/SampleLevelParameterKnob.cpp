/*
 * Converts a sample's 0–127 level value to and from the dB text on its knob, with decibelsOf
 * giving each value's dB so that typed text can be matched to a value.
 */
#include "gui/sample/SampleLevelParameterKnob.h"

#include "data/SampleParameterTexts.h"

namespace
{
constexpr int maximumValue = 127;
constexpr double lowestDecibels = -74.0;
}

SampleLevelParameterKnob::SampleLevelParameterKnob (const juce::String& name, int id, const StringTable* strings)
    : SampleParameterKnob (name, id, 0, maximumValue), parameterStrings (strings)
{
    valueShown();
}

// Steps of 1 dB up to −24, of 0.5 dB from there; five values at 0 dB.
double SampleLevelParameterKnob::decibelsOf (int value)
{
    // Value 1 is −74 dB and 51 is −24 dB; 52 is −23.5 and 98 is −0.5; 99 to 103 all read 0 dB; 104
    // is +0.5 and 127 reaches +12.
    if (value <= 51)  return lowestDecibels + (value - 1);
    if (value <= 98)  return -23.5 + (value - 52) * 0.5;
    if (value <= 103) return 0.0;
    return 0.5 + (value - 104) * 0.5;
}

juce::String SampleLevelParameterKnob::valueToText (double value) const
{
    return SampleParameterTexts::levelText (juce::roundToInt (value), parameterStrings);
}

double SampleLevelParameterKnob::textToValue (const juce::String& text) const
{
    const auto trimmed = text.trim();
    if (trimmed.startsWithIgnoreCase ("-inf"))
        return 0;

    // A following "dB" ends the number.
    const double decibels = trimmed.getDoubleValue();
    // Text with no number in it also reads 0.0 here and lands on the 0 dB value.
    if (decibels == 0.0)
        return zeroDecibelValue;
    if (decibels < lowestDecibels)
        return 0;

    // The lowest value whose dB reaches the typed figure wins, so "-30.5" rounds up to 45 (−30
    // dB); anything above +12 dB falls through to 127.
    for (int value = 1; value <= maximumValue; ++value)
        if (decibelsOf (value) >= decibels)
            return value;

    return maximumValue;
}
