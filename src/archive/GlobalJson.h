#pragma once

#include "data/GlobalData.h"

// global.json of a backup's folder: every global setting by name with its
// value and the text the global page shows, and, as 32 hex digits, the bits
// of the image that belong to the device alone (every setting's bits clear).
namespace GlobalJson
{
    constexpr int formatVersion = 1;
    inline const juce::String formatName { "plovara-global-settings" };

    juce::var toJson (const GlobalData::Image& image);

    // Throws ArchiveError for a description that is not one, or of an
    // unknown version.
    GlobalData::Image fromText (const juce::String& text);
}
