/*
 * Records each received item through record, which opens a named transaction and performs the
 * action. When perform fails, record returns false and nothing else happens: no notice change and
 * no broadcast. A received sample that is recorded also turns off its transmit notice and
 * refreshes its player slot.
 */
#include "commands/ReceivedDataRecorder.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"
#include "history/ActionContext.h"
#include "history/SetNewActions.h"
#include "history/TransactionNames.h"

ReceivedDataRecorder::ReceivedDataRecorder (juce::UndoManager& undoHistory)
    : history (undoHistory)
{
}

bool ReceivedDataRecorder::takeReceivedSample (int sampleIndex, const SampleData& received)
{
    if (! record (TransactionNames::receiveSample, new SetNewSampleAction (sampleIndex, received)))
        return false;

    // The edited sample now equals what the device holds, so its transmit notice goes off.
    sampleTransmitted (sampleIndex);
    MessageEngine::broadcast (MessageIds::dataChanged);

    if (auto* context = ActionContext::getCurrent(); context != nullptr && context->refreshPlayer)
        context->refreshPlayer (sampleIndex);

    return true;
}

bool ReceivedDataRecorder::takeReceivedEffect (const EffectData::Image& received)
{
    if (! record (TransactionNames::receiveEffect, new SetNewEffectAction (received)))
        return false;

    MessageEngine::broadcast (MessageIds::dataChanged);
    return true;
}

void ReceivedDataRecorder::sampleTransmitted (int sampleIndex)
{
    if (auto* context = ActionContext::getCurrent(); context != nullptr && context->transmitNotices != nullptr)
        context->transmitNotices->setSampleNotice (sampleIndex, false);
}

// The undo manager deletes an action whose perform fails.
bool ReceivedDataRecorder::record (const juce::String& transactionName, juce::UndoableAction* action)
{
    // A new transaction per item keeps each receive as its own undo step.
    history.beginNewTransaction (transactionName);
    return history.perform (action);
}
