#pragma once

#include <juce_core/juce_core.h>

// How the files of a bank folder are named, and how names of files become
// names the device shows.
namespace FolderNames
{
    inline const juce::String bankDescription { "bank.json" };
    inline const juce::String globalDescription { "global.json" };

    // "01 C3 KICK.wav": the slot counted from 1, the key, the sample's name.
    juce::String sampleFileName (int slot, const juce::String& name);

    // "P01 BEAT.mid": the pattern counted from 1 and its name.
    juce::String patternFileName (int pattern, const juce::String& name);

    // The folder of bank 0 to 7 in a backup's folder: "A" ... "H".
    juce::String bankFolderName (int bank);

    // The text with every character that a common file system refuses in a
    // name (control characters, / \ : * ? " < > |) replaced by "_", and
    // without spaces or dots at its end.
    juce::String safeFileName (const juce::String& text);

    // A name the device shows: letters, digits, spaces and the other
    // printable characters of codes 32 to 126, in upper case, at most 8.
    // Accented Latin letters lose their accents; other characters are left out.
    juce::String deviceName (const juce::String& text);

    // The name, or when any of `taken` has it already, the name with "-2",
    // "-3", ... in its last characters; the result joins `taken`.
    juce::String uniqueName (const juce::String& name, juce::StringArray& taken);

    // Files in the natural order of their names: "kick 2" before "kick 10",
    // case ignored.
    void sortNaturally (juce::Array<juce::File>& files);
}
