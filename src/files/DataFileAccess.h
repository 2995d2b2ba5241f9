#pragma once

#include <juce_core/juce_core.h>

class AllData;
class BankData;
class Data;
class SampleData;
class SequenceData;
class SequenceSet;

// The checks and the reading and writing that every file command shares.
// Each gives the message key of its failure, or an empty string.
namespace DataFileAccess
{
    // "Error_FileTargetFileNotExist" when the file does not exist.
    juce::String checkExists (const juce::File& file);

    // Before writing over an existing file: "Error_FileFailedToOpenToSave"
    // when the path is a folder or the file cannot be opened for writing,
    // "Error_FileTargetIsNotFile" when it is a device, a pipe or a socket.
    juce::String checkWritable (const juce::File& file);

    // Reads the file's root chunk into target, which should be a fresh
    // object: a read that fails part-way leaves it partly read.
    // "Error_FileFailedToOpen" when the file cannot be opened; a read
    // failure gives the key of its Exception.
    juce::String read (Data& target, const juce::File& file);

    // The writable check, then the root chunk as the whole file; the old
    // file stays when writing fails (the keys of FileReplacement::write, or
    // the key of an Exception).
    juce::String write (Data& root, const juce::File& file);

    // Files are loaded into the edit bank only while its memory is not
    // already over budget: "Error_NoFreeMemoryToLoadSample" and
    // "Error_NoFreeMemoryToLoadPattern".
    juce::String checkSampleMemoryToLoad (const BankData& bank);
    juce::String checkPatternMemoryToLoad (const BankData& bank);

    // Once read, an item is put into the edit bank only when the bank then
    // still fits its memory, with the same keys: a sample or a pattern in
    // place of the one at the index, or a whole pattern set.
    juce::String checkSampleFits (const BankData& bank, int sampleIndex, const SampleData& sample);
    juce::String checkPatternFits (const BankData& bank, int patternIndex, const SequenceData& pattern);
    juce::String checkPatternSetFits (const SequenceSet& patterns);

    // Reads a bank memory backup into a fresh bank memory and exchanges it
    // with the given one only when the whole file was read; otherwise the
    // given bank memory stays as it was.
    juce::String readBankMemory (AllData& bankMemory, const juce::File& file);
}
