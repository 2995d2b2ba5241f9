#pragma once

#include "library/LibraryScanner.h"

#include <atomic>

// A scan of the library on a thread of its own ("LibraryScanThread"), with
// its own connection to the index, so that the window goes on while it
// runs. Its progress and outcome are read from any thread.
class LibraryScanJob : private juce::Thread
{
public:
    explicit LibraryScanJob (const juce::File& indexFile);
    // Cancels a scan in progress and waits for it.
    ~LibraryScanJob() override;

    void start();
    void cancel();

    bool isRunning() const { return isThreadRunning() && ! finished; }
    bool isFinished() const { return finished; }

    double getProgress() const { return progress; }
    juce::String getCurrentFile() const;

    // Once finished: the result, or the message key of a failure of the
    // index itself.
    LibraryScanner::Result getResult() const;
    juce::String getFailure() const;

private:
    void run() override;

    const juce::File indexFile;
    std::atomic<bool> cancelRequested { false };
    std::atomic<bool> finished { false };
    std::atomic<double> progress { 0.0 };
    juce::CriticalSection lock;
    juce::String currentFile;
    LibraryScanner::Result result;
    juce::String failure;
};
