/*
 * Undoable actions that put a whole sample, a whole effect or a whole pattern, given when the
 * action is made, into the edit bank. Perform keeps the slot's current contents and the modified
 * flag, copies the new item in and marks the document modified. Undo copies the kept item back and
 * restores the flag. The sample and pattern actions also switch on a transmit notice, one per
 * sample or one for the whole pattern set, and undo takes it back by the mark perform got.
 */
#include "history/SetNewActions.h"

#include "data/BankData.h"

//==============================================================================
SetNewSampleAction::SetNewSampleAction (int index, const SampleData& sample)
    : sampleIndex (index), newSample (sample)
{
}

bool SetNewSampleAction::perform()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr)
        return false;

    savedModified = isModified();
    oldSample.copyFrom (*sample);
    sample->copyFrom (newSample);
    markModified();
    refreshPlayer (sampleIndex);
    clearWaveSelection();
    noticeMark = switchSampleNoticeOn (sampleIndex);
    return true;
}

bool SetNewSampleAction::undo()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr)
        return false;

    sample->copyFrom (oldSample);
    restoreModified (savedModified);
    refreshPlayer (sampleIndex);
    clearWaveSelection();
    undoSampleNotice (sampleIndex, noticeMark);
    return true;
}

int SetNewSampleAction::getSizeInUnits()
{
    // Both copies are counted: the action holds the new sample for redo and the old one for undo.
    return audioUnits (oldSample) + audioUnits (newSample) + (int) sizeof (*this);
}

//==============================================================================
SetNewEffectAction::SetNewEffectAction (const EffectData::Image& image)
{
    newEffect.setImage (image);
}

bool SetNewEffectAction::perform()
{
    auto* bank = findEditBank();

    if (bank == nullptr)
        return false;

    savedModified = isModified();
    // Only the image is exchanged. No transmit notice is switched on, so replacing the effect
    // leaves the notices as they were.
    oldEffect.setImage (bank->getEffect().getImage());
    bank->getEffect().setImage (newEffect.getImage());
    markModified();
    return true;
}

bool SetNewEffectAction::undo()
{
    auto* bank = findEditBank();

    if (bank == nullptr)
        return false;

    bank->getEffect().setImage (oldEffect.getImage());
    restoreModified (savedModified);
    return true;
}

int SetNewEffectAction::getSizeInUnits()
{
    return oldEffect.getChunkSize() + newEffect.getChunkSize() + 1;
}

//==============================================================================
SetNewSequenceAction::SetNewSequenceAction (int index, const SequenceData& pattern)
    : patternIndex (index), newPattern (pattern)
{
}

bool SetNewSequenceAction::perform()
{
    auto* pattern = findPattern (patternIndex);

    if (pattern == nullptr)
        return false;

    savedModified = isModified();
    oldPattern.copyFrom (*pattern);
    pattern->copyFrom (newPattern);
    markModified();
    // Patterns share one notice for the whole set rather than one per slot.
    noticeMark = switchPatternSetNoticeOn();
    return true;
}

bool SetNewSequenceAction::undo()
{
    auto* pattern = findPattern (patternIndex);

    if (pattern == nullptr)
        return false;

    pattern->copyFrom (oldPattern);
    restoreModified (savedModified);
    undoPatternSetNotice (noticeMark);
    return true;
}

int SetNewSequenceAction::getSizeInUnits()
{
    // Each pattern is sized by the memory it would take in the bank, not by its raw size.
    return SequenceData::memoryForSize (newPattern.getSize())
         + SequenceData::memoryForSize (oldPattern.getSize())
         + (int) sizeof (*this);
}
