/*
 * Shows a sample's 0–127 pan value as side text and reads typed text back as "cnt", an L or R
 * followed by an offset, or a signed number counted from the centre.
 */
#include "gui/sample/SamplePanParameterKnob.h"

#include "data/SampleParameterTexts.h"

namespace
{
constexpr int maximumValue = 127;
}

SamplePanParameterKnob::SamplePanParameterKnob (const juce::String& name, int id)
    : SampleParameterKnob (name, id, 0, maximumValue, "ParameterKnobCenter")
{
    valueShown();
}

juce::String SamplePanParameterKnob::valueToText (double value) const
{
    return SampleParameterTexts::panText (juce::roundToInt (value));
}

double SamplePanParameterKnob::textToValue (const juce::String& text) const
{
    // Anything that names no side, an empty text too, is the centre.
    const auto typed = text.trim().toLowerCase();
    const auto first = typed[0];
    int pan = centre;

    // For example, "L10" gives centre − 10, while "r5" and "+5" both give centre + 5.
    if (typed == "cnt")
        pan = centre;
    else if (first == 'l')
        pan = centre - juce::roundToInt (typed.substring (1).getDoubleValue());
    else if (first == 'r')
        pan = centre + juce::roundToInt (typed.substring (1).getDoubleValue());
    else if (juce::CharacterFunctions::isDigit (first) || first == '-' || first == '+')
        pan = centre + juce::roundToInt (typed.getDoubleValue());

    // An offset that runs past either side is clamped into 0 to 127.
    return juce::jlimit (0, maximumValue, pan);
}
