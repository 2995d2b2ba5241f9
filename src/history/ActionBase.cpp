/*
 * Gives the undoable actions their shared steps, each reaching the program only through the
 * current ActionContext. Lookups go from the context to the data center, then to its edit bank,
 * then to a sample or pattern by index, and any missing link yields null. The modified-flag,
 * player, selection, notice and device-sending helpers return quietly, or return a default mark,
 * when the context or its member is absent. Undo of an audio change uses putBackSample, which
 * joins the copy, flag and player steps in a fixed order.
 */
#include "history/ActionBase.h"

#include "data/DataCenter.h"

namespace
{
constexpr int nameLength = 8;

// Null when no context is installed or the context has no notice manager.
TransmitNoticeManager* findNotices()
{
    auto* context = ActionContext::getCurrent();
    return context != nullptr ? context->transmitNotices : nullptr;
}
}

DataCenter* ActionBase::findDataCenter()
{
    auto* context = ActionContext::getCurrent();
    return context != nullptr ? context->dataCenter : nullptr;
}

BankData* ActionBase::findEditBank()
{
    auto* center = findDataCenter();
    return center != nullptr ? &center->getEditBank() : nullptr;
}

SampleData* ActionBase::findSample (int sampleIndex)
{
    auto* bank = findEditBank();

    // Indices outside 0 to SampleSet::numSamples - 1 give null rather than reaching the bank.
    if (bank == nullptr || sampleIndex < 0 || sampleIndex >= SampleSet::numSamples)
        return nullptr;

    return &bank->getSample (sampleIndex);
}

SequenceData* ActionBase::findPattern (int patternIndex)
{
    auto* bank = findEditBank();
    // The range check of pattern indices is left to the bank's getPattern.
    return bank != nullptr ? bank->getPattern (patternIndex) : nullptr;
}

bool ActionBase::isModified()
{
    auto* center = findDataCenter();
    return center != nullptr && center->isModified();
}

void ActionBase::markModified()
{
    if (auto* center = findDataCenter())
        center->setModified();
}

bool ActionBase::putBackSample (int sampleIndex, const SampleData& saved, bool wasModified)
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr)
        return false;

    // The saved copy goes in before the flag is put back and the player is told, so the player
    // takes the restored audio.
    sample->copyFrom (saved);
    restoreModified (wasModified);
    refreshPlayer (sampleIndex);
    return true;
}

void ActionBase::restoreModified (bool wasModified)
{
    auto* center = findDataCenter();

    if (center == nullptr)
        return;

    // Undo puts back the flag as it was before the change: clean if it was clean, not merely set.
    if (wasModified)
        center->setModified();
    else
        center->clearModified();
}

void ActionBase::refreshPlayer (int sampleIndex)
{
    // Each callback is checked for being set, since an empty std::function would throw when
    // called.
    if (auto* context = ActionContext::getCurrent(); context != nullptr && context->refreshPlayer)
        context->refreshPlayer (sampleIndex);
}

void ActionBase::clearWaveSelection()
{
    if (auto* context = ActionContext::getCurrent(); context != nullptr && context->clearWaveSelection)
        context->clearWaveSelection();
}

ActionBase::NoticeMark ActionBase::switchSampleNoticeOn (int sampleIndex)
{
    auto* notices = findNotices();
    // A default mark stands for "no notice was changed"; it is what undoSampleNotice is later
    // given.
    return notices != nullptr ? notices->switchSampleNoticeOnForEdit (sampleIndex) : NoticeMark();
}

void ActionBase::undoSampleNotice (int sampleIndex, NoticeMark mark)
{
    if (auto* notices = findNotices())
        notices->undoSampleNoticeEdit (sampleIndex, mark);
}

ActionBase::NoticeMark ActionBase::switchPatternSetNoticeOn()
{
    auto* notices = findNotices();
    return notices != nullptr ? notices->switchPatternSetNoticeOnForEdit() : NoticeMark();
}

void ActionBase::undoPatternSetNotice (NoticeMark mark)
{
    if (auto* notices = findNotices())
        notices->undoPatternSetNoticeEdit (mark);
}

int ActionBase::audioUnits (const SampleData& sample)
{
    // Two bytes per 16-bit value: a stereo sample of 1000 frames counts 2 * 2 * 1000 = 4000 units.
    return 2 * sample.getNumChannels() * sample.getNumFrames();
}

void ActionBase::sendParameterChange (int block, int parameter, int value)
{
    if (auto* context = ActionContext::getCurrent(); context != nullptr && context->sendParameterChange)
        context->sendParameterChange (block, parameter, value);
}

void ActionBase::sendName (int block, const juce::String& name)
{
    // "KICK" becomes "KICK    "; a longer name is not cut, but only its first eight characters are
    // sent.
    const auto padded = name.paddedRight (' ', nameLength);

    for (int position = 0; position < nameLength; ++position)
        sendParameterChange (block, position, (int) padded[position]);
}
