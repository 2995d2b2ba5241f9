#pragma once

#include "library/BankChunkWalker.h"
#include "library/LibraryItem.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

// Reads what the library keeps of one file: backups, bank files, sample
// files, pattern-set files and audio files. Samples and patterns are read
// without decoding their audio (the fingerprint is taken from the bytes the
// chunk stores); audio files are decoded once for theirs. Empty sample slots
// and patterns that are still the initial pattern are left out. One reader
// per thread.
class LibraryFileReader
{
public:
    enum class FileKind { none = -1, backup, bank, sample, patternSet, audio };

    LibraryFileReader();

    // By the file's extension, compared in lower case.
    FileKind kindOf (const juce::File& file) const;

    // Throws Exception with a message key when the file cannot be opened or
    // read ("Error_FileFailedToOpen", the keys of the program's readers for
    // damaged files, "Error_FileUnsupportedFormat" for audio no format reads).
    std::vector<LibraryItem> read (const juce::File& file, FileKind kind);

    static juce::String parametersText (const SampleData::Parameters& parameters);
    static int countNotes (const SequenceData& pattern);

private:
    class Collector;

    std::vector<LibraryItem> readAudioFile (const juce::File& file);

    juce::AudioFormatManager audioFormats;
    juce::StringArray audioExtensions;
};
