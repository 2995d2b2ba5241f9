#pragma once

#include "archive/BankRecord.h"

// bank.json, the description of a bank folder: a format version; the bank's
// name, tempo (beats per minute) and audio-in-thru-effect switch; the MIDI
// channels of the patterns' parts in their files; the effect (EffectJson);
// per sample slot its key, name, file, source file name, rate, channels,
// frames (the guard frame included), header flag, the guard frame's values
// where they are not silent, and every parameter by name; per pattern its
// name, length, keyboard-mode sample (1 to 36), file and its whole block in
// base64. Written with a fixed order of entries, so that exports compare
// line by line.
namespace BankJson
{
    constexpr int formatVersion = 1;
    inline const juce::String formatName { "plovara-bank-folder" };

    juce::String toText (const BankRecord& bank);

    // Throws ArchiveError for text that is no such description, of an
    // unknown version, or with an entry the bank cannot take.
    BankRecord fromText (const juce::String& text);

    // Both descriptions end in a line break and use no others but "\n".
    juce::String jsonText (const juce::var& json);
}
