#pragma once

#include "data/EffectData.h"

class SampleData;

// What becomes of the edited bank's items that sessions receive, and of the
// news that the device now holds an edited sample. The editor installs a
// sink that records each received item as an undoable step; the
// command-line tool installs none, and its sessions keep what they received
// for their caller.
class ReceivedDataSink
{
public:
    virtual ~ReceivedDataSink() = default;

    // On the message thread; each answers whether the item was taken.
    virtual bool takeReceivedSample (int sampleIndex, const SampleData& received) = 0;
    virtual bool takeReceivedEffect (const EffectData::Image& received) = 0;

    // On the session thread: the device holds the edited bank's sample now.
    virtual void sampleTransmitted (int sampleIndex) = 0;
};
