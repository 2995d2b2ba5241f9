/*
 * Gives each sample parameter a display name and a program key from fixed tables indexed by
 * parameter, and turns stored values into display text. valueText picks a formatter by parameter
 * (pan, level, tune, tempo, BPM Sync or on/off) and shows any other value as the plain number. The
 * level and on/off texts come from the given string table's "AmpLevel" and "OnOff" lists when it
 * holds them, and from built-in texts otherwise.
 */
#include "data/SampleParameterTexts.h"

#include "data/SampleData.h"
#include "resources/StringTable.h"

namespace SampleParameterTexts
{
namespace
{
constexpr int maximumValue = 127;
constexpr int panCentre = 64;
constexpr int panWidest = 63;
constexpr int centsLimit = 99;
const juce::String levelList { "AmpLevel" };
const juce::String onOffList { "OnOff" };

juce::String onOffText (int value, const StringTable* strings)
{
    // A null table or an empty item falls back to the English words; any non-zero value reads as
    // on.
    const auto text = strings != nullptr ? strings->getItem (onOffList, value != 0 ? 1 : 0) : juce::String();
    return text.isNotEmpty() ? text : juce::String (value != 0 ? "On" : "Off");
}

juce::String bpmSyncText (int value)
{
    // Values with no word show as the number.
    switch (value)
    {
        case 0:  return "Off";
        case 1:  return "Time Stretch";
        case 2:  return "Pitch Shift";
        default: return juce::String (value);
    }
}
}

juce::String name (int parameter)
{
    static const char* const names[SampleData::numParameters] = {
        "Pan", "Level", "VeloInt", "Semitone", "Tune", "Decay", "Release", "Original BPM",
        "Start", "End", "BPM Sync", "Loop", "Reverse", "Fx SW"
    };

    return parameter >= 0 && parameter < SampleData::numParameters ? juce::String (names[parameter]) : juce::String();
}

juce::String key (int parameter)
{
    static const char* const keys[SampleData::numParameters] = {
        "pan", "level", "veloInt", "semitone", "tune", "decay", "release", "originalBpm",
        "start", "end", "bpmSync", "loop", "reverse", "fxSw"
    };

    return parameter >= 0 && parameter < SampleData::numParameters ? juce::String (keys[parameter]) : juce::String();
}

juce::String valueText (int parameter, int value, const StringTable* parameterStrings)
{
    switch (parameter)
    {
        case SampleData::pan:         return panText (value);
        case SampleData::level:       return levelText (value, parameterStrings);
        case SampleData::tune:        return juce::String (tuneCents (value));
        // Stored in tenths: 1205 shows as "120.5".
        case SampleData::originalBpm: return juce::String (value / 10.0, 1);
        case SampleData::bpmSync:     return bpmSyncText (value);
        case SampleData::loop:
        case SampleData::reverse:
        case SampleData::fxSw:        return onOffText (value, parameterStrings);
        default:                      return juce::String (value);
    }
}

juce::String panText (int value)
{
    if (value == panCentre)
        return "CNT";
    // The width is capped at 63, so both 0 and 1 read L63; 70 reads R6.
    if (value > panCentre)
        return "R" + juce::String (juce::jmin (panWidest, value - panCentre));
    return "L" + juce::String (juce::jmin (panWidest, panCentre - value));
}

juce::String levelText (int value, const StringTable* parameterStrings)
{
    const int index = juce::jlimit (0, maximumValue, value);

    // With no table, or with a list too short to hold the index, the number itself is shown.
    if (parameterStrings == nullptr || parameterStrings->getNumItems (levelList) <= index)
        return juce::String (index);

    return parameterStrings->getItem (levelList, index);
}

// Coarse steps of 5 cents at both ends, single cents around the middle.
int tuneCents (int value)
{
    value = juce::jlimit (0, maximumValue, value);

    // Traced: 3 gives −95, 12 gives −50, 13 gives −49, 61 gives −1, 62 to 66 give 0, 67 gives 1,
    // 116 gives 50, 117 gives 55 and 125 gives 95; 0 to 2 and 126 to 127 give the limits of ±99.
    if (value <= 2)   return -centsLimit;
    if (value <= 12)  return -95 + (value - 3) * 5;
    if (value <= 61)  return -49 + (value - 13);
    if (value <= 66)  return 0;
    if (value <= 116) return value - 66;
    if (value <= 125) return 55 + (value - 117) * 5;
    return centsLimit;
}
}
