/*
 * Converts an item's slot to a display name, and its kind to and from the names in the table,
 * whose positions match the enum's values.
 */
#include "library/LibraryItem.h"

#include "data/SampleKeys.h"

namespace
{
const char* const kindNames[] = { "bank", "sample", "pattern", "audio" };
}

juce::String LibraryItem::slotName() const
{
    if (slot == noSlot)
        return {};
    if (kind == Kind::pattern)
        return "P" + juce::String (slot + 1);
    return SampleKeys::keyName (slot);
}

juce::String LibraryItem::kindName (Kind kind)
{
    return kindNames[(int) kind];
}

int LibraryItem::kindOfName (const juce::String& name)
{
    // An exact, case-sensitive match: "audio" gives 3, "Audio" gives -1.
    for (int i = 0; i < (int) std::size (kindNames); ++i)
        if (name == kindNames[i])
            return i;
    return -1;
}
