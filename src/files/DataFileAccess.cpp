/*
 * Shared checks and file reads and writes for file commands, each answering an empty string on
 * success or a message key. read and write turn a thrown Exception into its key. readBankMemory
 * reads into a fresh AllData and swaps it in only after a successful read. The memory checks pass
 * when free memory, measured after a replacement where one is given, is zero or more.
 */
#include "files/DataFileAccess.h"

#include "app/Exception.h"
#include "app/FileReplacement.h"
#include "data/AllData.h"
#include "data/BankData.h"
#include "data/DataFile.h"

namespace DataFileAccess
{
juce::String checkExists (const juce::File& file)
{
    return file.existsAsFile() ? juce::String() : juce::String ("Error_FileTargetFileNotExist");
}

// The checks run in order: a folder fails, a device, pipe or socket fails before anything is
// opened, and a path that does not exist yet passes without opening.
juce::String checkWritable (const juce::File& file)
{
    const juce::String failure ("Error_FileFailedToOpenToSave");

    if (file.isDirectory())
        return failure;

    // Devices, pipes and sockets are never opened, not even to probe them.
    if (auto notAFile = FileReplacement::checkReplaceable (file); notAFile.isNotEmpty())
        return notAFile;

    if (! file.exists())
        return {};

    // Opening appends to the file; nothing is written here.
    juce::FileOutputStream probe (file);
    return probe.openedOk() ? juce::String() : failure;
}

// A read whose readFrom answers false gives "Error_FileUnsupportedFormat"; an Exception gives its
// own key.
juce::String read (Data& target, const juce::File& file)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return "Error_FileFailedToOpen";

    try
    {
        return target.readFrom (stream) ? juce::String() : juce::String ("Error_FileUnsupportedFormat");
    }
    catch (const Exception& e)
    {
        return e.getMessageKey();
    }
}

juce::String write (Data& root, const juce::File& file)
{
    if (auto notWritable = checkWritable (file); notWritable.isNotEmpty())
        return notWritable;

    try
    {
        return DataFile::write (root, file).errorKey;
    }
    catch (const Exception& e)
    {
        return e.getMessageKey();
    }
}

// Zero free memory still passes: only a bank already over budget is refused.
juce::String checkSampleMemoryToLoad (const BankData& bank)
{
    return bank.getFreeSampleMemory() >= 0 ? juce::String() : juce::String ("Error_NoFreeMemoryToLoadSample");
}

juce::String checkPatternMemoryToLoad (const BankData& bank)
{
    return bank.getFreePatternMemory() >= 0 ? juce::String() : juce::String ("Error_NoFreeMemoryToLoadPattern");
}

// Free memory is counted with the sample's memory size in place of the one at sampleIndex; a
// result of -1 refuses it.
juce::String checkSampleFits (const BankData& bank, int sampleIndex, const SampleData& sample)
{
    return bank.getFreeSampleMemoryReplacing (sampleIndex, sample.getMemorySize()) >= 0
               ? juce::String() : juce::String ("Error_NoFreeMemoryToLoadSample");
}

juce::String checkPatternFits (const BankData& bank, int patternIndex, const SequenceData& pattern)
{
    return bank.getFreePatternMemoryReplacing (patternIndex, pattern.getMemoryUsed()) >= 0
               ? juce::String() : juce::String ("Error_NoFreeMemoryToLoadPattern");
}

// The set's total is compared with the whole pattern memory, not with what the bank has free.
juce::String checkPatternSetFits (const SequenceSet& patterns)
{
    return patterns.getMemoryUsed() <= BankMemory::patternMemorySize
               ? juce::String() : juce::String ("Error_NoFreeMemoryToLoadPattern");
}

juce::String readBankMemory (AllData& bankMemory, const juce::File& file)
{
    AllData fresh;

    if (auto failure = read (fresh, file); failure.isNotEmpty())
        return failure;

    // A failed swap gives "Error_FileFailedToWriteTemporaryFile".
    return bankMemory.swapContentsWith (fresh) ? juce::String() : juce::String ("Error_FileFailedToWriteTemporaryFile");
}
}
