/*
 * Lists in the file browser only the FileFormatManager types that the browser can open, and shows
 * every folder.
 */
#include "files/SampleFileFilter.h"

#include "files/FileFormatManager.h"

SampleFileFilter::SampleFileFilter()
    : juce::FileFilter ("SampleFileFilter")
{
}

bool SampleFileFilter::isFileSuitable (const juce::File& file) const
{
    return isListedType (FileFormatManager::typeOf (file));
}

bool SampleFileFilter::isListedType (int fileType)
{
    // Bank, sample, pattern-set, importable audio and Standard MIDI File types pass; every other
    // type fails.
    switch (fileType)
    {
        case FileFormatManager::bankData:
        case FileFormatManager::sampleData:
        case FileFormatManager::sequenceSet:
        case FileFormatManager::importableAudio:
        case FileFormatManager::smf:
            return true;

        default:
            return false;
    }
}
