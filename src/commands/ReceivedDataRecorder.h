#pragma once

#include "device/sessions/ReceivedDataSink.h"

#include <juce_data_structures/juce_data_structures.h>

// The editor's sink for what sessions receive: each received item replaces
// the edited bank's in an undo transaction of its own ("ReceiveSample",
// "ReceiveEffect"), and the views are told. Transmit notices and the player
// are reached through the installed action context.
class ReceivedDataRecorder : public ReceivedDataSink
{
public:
    explicit ReceivedDataRecorder (juce::UndoManager& history);

    bool takeReceivedSample (int sampleIndex, const SampleData& received) override;
    bool takeReceivedEffect (const EffectData::Image& received) override;
    void sampleTransmitted (int sampleIndex) override;

private:
    bool record (const juce::String& transactionName, juce::UndoableAction* action);

    juce::UndoManager& history;
};
