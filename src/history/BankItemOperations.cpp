/*
 * Copy, cut, paste, clear, copy-over and swap for the edit bank's samples and patterns, joining
 * the shared clipboard to the undo history. Copying writes the item's bytes to the clipboard under
 * a sample or pattern format; pasting reads them back, checks the slot's memory in the data
 * center, and records an action that sets the slot. Cut is a copy followed by an undoable clear,
 * and it records nothing when the copy fails. Each change opens its own named transaction so one
 * undo reverses it, and each method answers false without changing anything when an index, the
 * clipboard or the memory check fails.
 */
#include "history/BankItemOperations.h"

#include "app/Exception.h"
#include "data/DataCenter.h"
#include "history/SampleAudioActions.h"
#include "history/SetNewActions.h"
#include "history/TransactionNames.h"

namespace
{
bool isSampleIndex (int index)
{
    return index >= 0 && index < SampleSet::numSamples;
}
}

BankItemOperations::BankItemOperations (DataCenter& center, juce::UndoManager& undoManager, Clipboard& board)
    : dataCenter (center), history (undoManager), clipboard (board)
{
}

// The undo manager takes ownership of the released action and performs it at once; the result is
// whether perform succeeded.
bool BankItemOperations::record (const juce::String& transactionName, std::unique_ptr<ActionBase> action)
{
    history.beginNewTransaction (transactionName);
    return history.perform (action.release());
}

//==============================================================================
bool BankItemOperations::copySample (int index)
{
    if (! isSampleIndex (index))
        return false;

    juce::MemoryOutputStream chunk;

    // Writing may throw the program's Exception; it is reported as false like any other failed
    // write.
    try
    {
        if (! dataCenter.getEditBank().getSample (index).writeTo (chunk))
            return false;
    }
    catch (const Exception&)
    {
        return false;
    }

    // The clipboard gets a copy of the bytes taken from the local stream.
    return clipboard.put (sampleFormat, chunk.getData(), chunk.getDataSize());
}

bool BankItemOperations::cutSample (int index)
{
    // The copy comes first, so a sample whose copy fails is not cleared.
    return copySample (index)
        && record (TransactionNames::cutSample, std::make_unique<ClearSampleAction> (index));
}

bool BankItemOperations::pasteSample (int index)
{
    juce::MemoryBlock bytes;

    if (! isSampleIndex (index) || ! clipboard.get (sampleFormat, bytes))
        return false;

    SampleData sample;
    // The input stream reads from bytes without copying it; bytes lives until the end of this
    // method.
    juce::MemoryInputStream chunk (bytes, false);

    try
    {
        if (! sample.readFrom (chunk))
            return false;
    }
    catch (const Exception&)
    {
        return false;
    }

    // The pasted sample must fit the memory left for this slot before anything is recorded.
    if (! dataCenter.checkSampleMemory (index, sample.getMemorySize()))
        return false;

    return record (TransactionNames::pasteSample, std::make_unique<SetNewSampleAction> (index, sample));
}

bool BankItemOperations::clearSample (int index)
{
    return record (TransactionNames::clearSample, std::make_unique<ClearSampleAction> (index));
}

//==============================================================================
bool BankItemOperations::copyPattern (int index)
{
    auto* pattern = dataCenter.getEditBank().getPattern (index);
    // A null pattern means the index is outside the bank.
    return pattern != nullptr && clipboard.put (patternFormat, pattern->getBlock().getData(), pattern->getBlock().getSize());
}

bool BankItemOperations::cutPattern (int index)
{
    return copyPattern (index)
        && record (TransactionNames::cutSequence, std::make_unique<SetNewSequenceAction> (index, SequenceData()));
}

bool BankItemOperations::pastePattern (int index)
{
    juce::MemoryBlock bytes;
    SequenceData pattern;

    // Checked in order, stopping at the first failure: valid slot, clipboard data of the pattern
    // format, a parseable block, then room in pattern memory.
    if (dataCenter.getEditBank().getPattern (index) == nullptr
        || ! clipboard.get (patternFormat, bytes)
        || ! pattern.setBlock (bytes.getData(), bytes.getSize())
        || ! dataCenter.checkPatternMemory (index, pattern.getMemoryUsed()))
        return false;

    return record (TransactionNames::pasteSequence, std::make_unique<SetNewSequenceAction> (index, pattern));
}

bool BankItemOperations::clearPattern (int index)
{
    return record (TransactionNames::clearSequence, std::make_unique<SetNewSequenceAction> (index, SequenceData()));
}

bool BankItemOperations::copyPatternOver (int source, int destination)
{
    auto* pattern = dataCenter.getEditBank().getPattern (source);

    if (pattern == nullptr || dataCenter.getEditBank().getPattern (destination) == nullptr
        || ! dataCenter.checkPatternMemory (destination, pattern->getMemoryUsed()))
        return false;

    // The action is given a copy of the source pattern as it is now.
    return record (TransactionNames::copySequence, std::make_unique<SetNewSequenceAction> (destination, *pattern));
}

bool BankItemOperations::swapPatterns (int first, int second)
{
    auto& bank = dataCenter.getEditBank();
    auto* a = bank.getPattern (first);
    auto* b = bank.getPattern (second);

    if (a == nullptr || b == nullptr)
        return false;

    // The first pattern is copied before anything runs, because the first perform overwrites that
    // slot with the second pattern.
    const SequenceData firstCopy (*a);
    // Both actions go into one transaction so a single undo swaps the patterns back; the second
    // runs only if the first succeeds.
    history.beginNewTransaction (TransactionNames::swapSequence);
    return history.perform (new SetNewSequenceAction (first, *b))
        && history.perform (new SetNewSequenceAction (second, firstCopy));
}
