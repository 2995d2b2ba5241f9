/*
 * Stores per-bank flags, file names and files for banks 0 to 7. Every index is checked, so an
 * out-of-range index reads as unselected or empty, and writes to it are ignored.
 */
#include "device/sessions/BankSelectionState.h"

#include <algorithm>

bool BankSelectionState::isSelected (int bankIndex) const
{
    // The range check comes first, so a bad index never reaches the array.
    return isBankIndex (bankIndex) && flags[(size_t) bankIndex];
}

void BankSelectionState::setSelected (int bankIndex, bool selected)
{
    if (isBankIndex (bankIndex))
        flags[(size_t) bankIndex] = selected;
}

int BankSelectionState::getNumSelected() const
{
    // Counts the flags that are set, so it ranges from 0 to 8.
    return (int) std::count (flags.begin(), flags.end(), true);
}

juce::String ReceiveBankSelectionState::getFileName (int bankIndex) const
{
    // An out-of-range index gives an empty string, the same as a bank with no name set.
    return isBankIndex (bankIndex) ? fileNames[(size_t) bankIndex] : juce::String();
}

void ReceiveBankSelectionState::setFileName (int bankIndex, const juce::String& name)
{
    if (isBankIndex (bankIndex))
        fileNames[(size_t) bankIndex] = name;
}

juce::File WriteBankSelectionState::getFile (int bankIndex) const
{
    return isBankIndex (bankIndex) ? files[(size_t) bankIndex] : juce::File();
}

juce::String WriteBankSelectionState::getDisplayName (int bankIndex) const
{
    return isBankIndex (bankIndex) ? displayNames[(size_t) bankIndex] : juce::String();
}

void WriteBankSelectionState::setFile (int bankIndex, const juce::File& file, const juce::String& displayName)
{
    if (! isBankIndex (bankIndex))
        return;

    files[(size_t) bankIndex] = file;
    displayNames[(size_t) bankIndex] = displayName;
}
