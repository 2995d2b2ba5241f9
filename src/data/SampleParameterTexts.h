#pragma once

#include <juce_core/juce_core.h>

class StringTable;

// The names of the 14 sample parameters and the texts the sample page shows
// for their values, for every place that shows a sample's parameters.
namespace SampleParameterTexts
{
    // "Pan", "Level", ... by SampleData::Parameter; empty for other indices.
    juce::String name (int parameter);

    // "pan", "level", ...: the parameter's name for programs (JSON).
    juce::String key (int parameter);

    // The text of a stored value: Pan as "L10", "CNT" or "R5", Level as the
    // item of the parameter-string list "AmpLevel" (the number without the
    // table), Tune in cents, the original BPM with one decimal, BPM Sync,
    // Loop, Reverse and Fx SW in words; the others as numbers.
    juce::String valueText (int parameter, int value, const StringTable* parameterStrings);

    // Pan: 64 is the centre, values below it lean left, above it right; at
    // most 63 either way.
    juce::String panText (int value);

    // Level: the "AmpLevel" item of the value held to 0..127, or the number.
    juce::String levelText (int value, const StringTable* parameterStrings);

    // Tune: the cents of a stored value (held to 0..127), from −99 to 99,
    // finer near the middle, whose five values all read 0.
    int tuneCents (int value);
}
