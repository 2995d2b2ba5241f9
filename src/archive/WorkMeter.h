#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

// Thrown through the work of a folder job when the user stopped it.
struct ArchiveCancelled {};

// The progress of a folder job, counted in units of work (bytes, mostly),
// and the user's wish to stop it. The job's thread counts and checks; any
// other thread may cancel.
class WorkMeter
{
public:
    // Hears the fraction done (0 to 1) after every step.
    explicit WorkMeter (std::function<void (double)> report = {});

    // The job is divided into `count` equal stages (a backup's banks), each
    // with its own total of units; a job of one stage need not say so.
    void setStages (int count);
    void beginStage (int index);
    void setStageTotal (juce::int64 units);
    void add (juce::int64 units);

    // Throws ArchiveCancelled once the job was cancelled.
    void checkpoint() const;

    void cancel();
    bool isCancelled() const { return cancelled; }

    // While the returned object lives, cancel() also calls `stop` (for work
    // that another object does on the job's thread, such as an import).
    class StopRoute
    {
    public:
        StopRoute (WorkMeter& meter, std::function<void()> stop);
        ~StopRoute();

    private:
        WorkMeter& meter;
    };

private:
    std::function<void (double)> report;
    int stages = 1;
    int stage = 0;
    juce::int64 stageTotal = 1;
    juce::int64 stageDone = 0;
    std::atomic<bool> cancelled { false };
    std::mutex stopLock;
    std::function<void()> stopCurrent;
};
