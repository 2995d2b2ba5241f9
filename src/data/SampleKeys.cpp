/*
 * Turns slot numbers into key names by pitch class and octave, and names back into slots by
 * matching each slot's name in turn.
 */
#include "data/SampleKeys.h"

namespace SampleKeys
{
namespace
{
constexpr int firstOctave = 3;
const char* const pitchNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

juce::String keyName (int slot)
{
    slot = juce::jlimit (0, numKeys - 1, slot);
    // Slot 13 takes pitchNames[1] and octave 3 + 1, giving "C#4".
    return juce::String (pitchNames[slot % 12]) + juce::String (firstOctave + slot / 12);
}

int slotOfKey (const juce::String& name)
{
    for (int slot = 0; slot < numKeys; ++slot)
        if (name.equalsIgnoreCase (keyName (slot)))
            return slot;

    return -1;
}
}
