/*
 * Builds the names of a bank folder's sample files, pattern files and bank folders, and turns file
 * names into names the device shows. The two file-name builders put a one-based, two-digit number
 * before the name and pass the whole stem through safeFileName before adding the extension.
 * deviceName keeps printable ASCII, maps accented Latin letters through the table, upper-cases the
 * result and cuts it to NameField::length. uniqueName checks against a list that the caller owns
 * and extends it with every result, so one list serves a whole bank.
 */
#include "archive/FolderNames.h"

#include "data/NameField.h"
#include "data/SampleKeys.h"

#include <algorithm>

namespace FolderNames
{
namespace
{
// U+00C0 to U+00FF without their accents ("" where there is no letter).
const char* const latinLetters[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "TH", "Y"
};

juce::String twoDigits (int number)
{
    // Pads to at least two digits, so slot 0 gives "01"; 100 and up keep all their digits.
    return juce::String (number).paddedLeft ('0', 2);
}

juce::String fileName (const juce::String& stem, const juce::String& extension)
{
    // The extension is added after cleaning, so spaces or dots at the end of the stem are dropped
    // instead of ending up before ".wav".
    return safeFileName (stem) + extension;
}
}

juce::String sampleFileName (int slot, const juce::String& name)
{
    return fileName (twoDigits (slot + 1) + " " + SampleKeys::keyName (slot) + " " + name, ".wav");
}

juce::String patternFileName (int pattern, const juce::String& name)
{
    return fileName ("P" + twoDigits (pattern + 1) + " " + name, ".mid");
}

juce::String bankFolderName (int bank)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank));
}

juce::String safeFileName (const juce::String& text)
{
    juce::String safe;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Refused are the control codes below 32, DEL (127) and the nine listed characters; each
        // becomes one "_".
        const bool refused = c < 32 || c == 127 || juce::String ("/\\:*?\"<>|").containsChar (c);
        safe += refused ? juce::String ("_") : juce::String::charToString (c);
    }

    // Repeats until neither is last, so "KICK. ." becomes "KICK", and a text of only dots and
    // spaces becomes empty.
    while (safe.endsWithChar (' ') || safe.endsWithChar ('.'))
        safe = safe.dropLastCharacters (1);

    return safe;
}

juce::String deviceName (const juce::String& text)
{
    juce::String name;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c >= 32 && c < 127)
            name += juce::String::charToString (c);
        else if (c >= 0xC0 && c <= 0xFF)
            name += latinLetters[c - 0xC0];
    }

    // The text is trimmed before cutting, and trimmed at its end again because a cut can end on a
    // space.
    return name.trim().toUpperCase().substring (0, NameField::length).trimEnd();
}

juce::String uniqueName (const juce::String& name, juce::StringArray& taken)
{
    auto unique = name;

    // Case is ignored when checking for a clash. The suffix replaces the last characters so that
    // the result still fits NameField::length: with a length of 8, a taken "SNAREDRM" becomes
    // "SNARED-2".
    for (int number = 2; taken.contains (unique, true); ++number)
    {
        const auto suffix = "-" + juce::String (number);
        unique = name.substring (0, NameField::length - suffix.length()).trimEnd() + suffix;
    }

    taken.add (unique);
    return unique;
}

void sortNaturally (juce::Array<juce::File>& files)
{
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        const int natural = a.getFileName().compareNatural (b.getFileName());
        // Names that compare equal in natural order, such as "Kick" and "kick", fall back to a
        // plain comparison, so the order does not depend on the listing.
        return natural != 0 ? natural < 0 : a.getFileName() < b.getFileName();
    });
}
}
