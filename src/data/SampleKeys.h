#pragma once

#include <juce_core/juce_core.h>

// The keys of the device's keyboard that play the 36 sample slots: slot 0 is
// C3, slot 1 C#3, ... slot 35 B5.
namespace SampleKeys
{
    constexpr int numKeys = 36;

    // "C3" for 0, "C#3" for 1, ... "B5" for 35; other slots are held to
    // that range.
    juce::String keyName (int slot);

    // The slot of a key name (either case), or -1 when the text names none.
    int slotOfKey (const juce::String& name);
}
