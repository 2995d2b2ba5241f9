/*
 * Undoable actions that change a sample's audio: a wave edit, a rate conversion, a clear, and a
 * drag that copies one slot over another or swaps them. Before changing anything, perform keeps
 * the modified flag and, except for a drag swap, a copy of the sample that will be overwritten.
 * After a change it marks the document modified and switches the changed sample's transmit notice
 * on, keeping the returned mark. Undo puts the kept copy back, or swaps again, then takes the
 * notice back by that mark. A perform that returns false has left the sample as it was.
 */
#include "history/SampleAudioActions.h"

#include "audio/edit/SampleDataFsConverter.h"
#include "data/DataCenter.h"
#include "resources/MessageBoxes.h"

//==============================================================================
EditSampleAction::EditSampleAction (WaveOperation waveOperation, int index, const WaveSelectedStatus& waveSelection)
    : sampleIndex (index), operation (std::move (waveOperation)), selection (waveSelection)
{
}

bool EditSampleAction::perform()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr || operation == nullptr)
        return false;

    // An operation refuses a selection that does not fit the sample and
    // leaves it untouched; that makes no undo step.
    savedSample.copyFrom (*sample);
    // A non-empty string from the operation means it refused. The copy just made then goes unused,
    // and neither the flag nor any notice is touched.
    if (operation (*sample, selection).isNotEmpty())
        return false;

    savedModified = isModified();
    markModified();
    refreshPlayer (sampleIndex);
    noticeMark = switchSampleNoticeOn (sampleIndex);
    return true;
}

bool EditSampleAction::undo()
{
    // When the sample cannot be put back, undo fails without touching the notice.
    if (! putBackSample (sampleIndex, savedSample, savedModified))
        return false;

    undoSampleNotice (sampleIndex, noticeMark);
    return true;
}

int EditSampleAction::getSizeInUnits()
{
    return audioUnits (savedSample) + (int) sizeof (*this);
}

//==============================================================================
FsConvertAction::FsConvertAction (int index, int rate)
    : sampleIndex (index), targetRate (rate)
{
}

bool FsConvertAction::perform()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr)
        return false;

    savedModified = isModified();
    savedSample.copyFrom (*sample);

    auto* bank = findEditBank();
    // The converter reads the bank's free sample memory through this callback.
    SampleDataFsConverter converter ([bank] { return bank->getFreeSampleMemory(); });
    const int result = converter.convert (*sample, targetRate);

    // Only a memory shortage shows a message here; any other refusal returns quietly.
    if (result == SampleDataFsConverter::notEnoughMemory)
        MessageBoxes::errorBox ("Error_NoFreeMemoryToFsConvert");

    // Refused conversions leave the sample as it was.
    if (result != SampleDataFsConverter::converted)
        return false;

    markModified();
    refreshPlayer (sampleIndex);
    noticeMark = switchSampleNoticeOn (sampleIndex);
    // The wave selection is cleared whenever this action changes the sample, whether on perform or
    // on undo.
    clearWaveSelection();
    return true;
}

bool FsConvertAction::undo()
{
    if (! putBackSample (sampleIndex, savedSample, savedModified))
        return false;

    undoSampleNotice (sampleIndex, noticeMark);
    clearWaveSelection();
    return true;
}

int FsConvertAction::getSizeInUnits()
{
    return audioUnits (savedSample) + (int) sizeof (*this);
}

//==============================================================================
ClearSampleAction::ClearSampleAction (int index)
    : sampleIndex (index)
{
}

bool ClearSampleAction::perform()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr)
        return false;

    savedModified = isModified();
    savedSample.copyFrom (*sample);
    // The copy is taken before the reset, since the reset keeps nothing of the old sample.
    sample->resetToDefaults();
    markModified();
    clearWaveSelection();
    noticeMark = switchSampleNoticeOn (sampleIndex);
    refreshPlayer (sampleIndex);
    return true;
}

bool ClearSampleAction::undo()
{
    if (! putBackSample (sampleIndex, savedSample, savedModified))
        return false;

    clearWaveSelection();
    undoSampleNotice (sampleIndex, noticeMark);
    return true;
}

int ClearSampleAction::getSizeInUnits()
{
    return audioUnits (savedSample) + (int) sizeof (*this);
}

//==============================================================================
DragSampleAction::DragSampleAction (int source, int destination, bool copy)
    : sourceIndex (source), destinationIndex (destination), copyMode (copy)
{
}

bool DragSampleAction::perform()
{
    auto* center = findDataCenter();
    auto* destination = findSample (destinationIndex);

    if (center == nullptr || destination == nullptr)
        return false;

    // The center's own flag is read here, since the center is already at hand.
    savedModified = center->isModified();

    if (copyMode)
    {
        // A copy overwrites only the destination, so only the destination is kept; the source does
        // not change.
        savedSample.copyFrom (*destination);

        // Refused when the bank's sample memory is already over budget
        // (after the message): nothing changed, nothing to record.
        if (! center->copySample (sourceIndex, destinationIndex))
            return false;
    }
    else
    {
        if (! center->swapSamples (sourceIndex, destinationIndex))
            return false;

        // Only a swap changes the source slot, so only a swap switches on a source notice.
        sourceNoticeMark = switchSampleNoticeOn (sourceIndex);
    }

    clearWaveSelection();
    // The destination changes in both modes, so it always gets a notice, switched on after the
    // source's.
    destinationNoticeMark = switchSampleNoticeOn (destinationIndex);
    markModified();
    return true;
}

bool DragSampleAction::undo()
{
    auto* center = findDataCenter();
    auto* destination = findSample (destinationIndex);

    if (center == nullptr || destination == nullptr)
        return false;

    if (copyMode)
    {
        // The copy path refreshes the destination's player itself after restoring the kept sample.
        destination->copyFrom (savedSample);
        refreshPlayer (destinationIndex);
    }
    else if (! center->swapSamples (sourceIndex, destinationIndex))
    {
        return false;
    }

    // In the reverse order of perform, which matters for a key dropped on
    // itself.
    undoSampleNotice (destinationIndex, destinationNoticeMark);
    if (! copyMode)
        undoSampleNotice (sourceIndex, sourceNoticeMark);

    clearWaveSelection();
    restoreModified (savedModified);
    return true;
}

int DragSampleAction::getSizeInUnits()
{
    return audioUnits (savedSample) + (int) sizeof (*this);
}
