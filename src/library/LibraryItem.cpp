#include "library/LibraryItem.h"

namespace
{
const char* const kindNames[] = { "bank", "sample", "pattern", "audio" };
const char* const pitchNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr int firstOctave = 3;   // the first key of a bank is C3
}

juce::String LibraryItem::slotName() const
{
    if (slot == noSlot)
        return {};
    if (kind == Kind::pattern)
        return "P" + juce::String (slot + 1);
    return juce::String (pitchNames[slot % 12]) + juce::String (firstOctave + slot / 12);
}

juce::String LibraryItem::kindName (Kind kind)
{
    return kindNames[(int) kind];
}

int LibraryItem::kindOfName (const juce::String& name)
{
    for (int i = 0; i < (int) std::size (kindNames); ++i)
        if (name == kindNames[i])
            return i;
    return -1;
}
