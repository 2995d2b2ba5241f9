#pragma once

#include "archive/BankRecord.h"
#include "archive/WorkMeter.h"

#include <vector>

// A file of a bank folder that an export or import could not handle as
// usual, and why (a message key).
struct FileWarning
{
    juce::String file;
    juce::String key;
};

using FileWarnings = std::vector<FileWarning>;

// A bank as a folder of open files: one WAV per sample with audio, one
// Standard MIDI File per pattern with notes, and bank.json for everything
// else (BankJson). Writing and reading run on a job's thread; both check
// the meter between files and throw ArchiveCancelled when it was cancelled.
namespace BankFolder
{
    // Writes the bank's files into an existing, empty folder. A pattern
    // that cannot be written as a MIDI file (a damaged block) gets none,
    // with a warning: bank.json keeps it whole. Throws Exception when a
    // file cannot be written.
    void write (const BankData& bank, int part0Channel, int part1Channel, const juce::File& folder,
                WorkMeter& meter, FileWarnings& warnings);

    // The bank.json of a folder; throws ArchiveError ("Error_FolderNotBankFolder"
    // when there is none).
    BankRecord readDescription (const juce::File& folder);

    // Fills a fresh bank from the description and the folder's files. A WAV
    // changed outside (another length, rate, depth or format) is imported as
    // any audio file is and keeps the description's parameters but its own
    // start and end points. A MIDI file changed outside is imported as a
    // pattern. A file that is missing or cannot be read leaves its slot
    // empty and is listed in the warnings.
    void read (const BankRecord& description, const juce::File& folder, BankData& bank,
               WorkMeter& meter, FileWarnings& warnings);

    // Whether the pattern has notes to write into a MIDI file.
    bool holdsNotes (const SequenceData& pattern);

    // A description as a file of the folder, in UTF-8; throws ArchiveError
    // when it cannot be written.
    void writeText (const juce::File& file, const juce::String& text);

    // Puts the folder of a backup's bank before the names of the warnings
    // from `first` on: "B/P03 BEAT.mid".
    void placeWarnings (FileWarnings& warnings, size_t first, const juce::String& bankFolder);
}
