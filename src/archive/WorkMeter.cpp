/*
 * Progress is the stage index plus the done fraction of that stage's units, divided by the stage
 * count. Cancelling sets a flag that checkpoint polls. While a StopRoute lives, cancel also calls
 * that route's stop, and the same mutex guards laying, firing and removing the route.
 */
#include "archive/WorkMeter.h"

WorkMeter::WorkMeter (std::function<void (double)> progressReport)
    : report (std::move (progressReport))
{
}

void WorkMeter::setStages (int count)
{
    // There is at least one stage, so the fraction in add never divides by zero.
    stages = std::max (1, count);
}

void WorkMeter::beginStage (int index)
{
    stage = index;
    stageDone = 0;
    add (0);
}

void WorkMeter::setStageTotal (juce::int64 units)
{
    // A zero total becomes 1, so the division in add stays defined.
    stageTotal = std::max<juce::int64> (1, units);
}

void WorkMeter::add (juce::int64 units)
{
    // Done is held at the stage total, so a stage never reports more than its share.
    stageDone = std::min (stageTotal, stageDone + units);

    // For example, 4 stages, stage 2, 50 of 200 units gives (2 + 0.25) / 4 = 0.5625.
    if (report)
        report ((stage + (double) stageDone / (double) stageTotal) / stages);
}

void WorkMeter::checkpoint() const
{
    if (cancelled)
        throw ArchiveCancelled();
}

void WorkMeter::cancel()
{
    const std::lock_guard<std::mutex> lock (stopLock);
    cancelled = true;

    if (stopCurrent)
        stopCurrent();
}

WorkMeter::StopRoute::StopRoute (WorkMeter& m, std::function<void()> stop)
    : meter (m)
{
    const std::lock_guard<std::mutex> lock (meter.stopLock);
    meter.stopCurrent = std::move (stop);

    // A cancel that came just before the route was laid reaches it too.
    if (meter.cancelled)
        meter.stopCurrent();
}

WorkMeter::StopRoute::~StopRoute()
{
    const std::lock_guard<std::mutex> lock (meter.stopLock);
    meter.stopCurrent = nullptr;
}
