/*
 * Runs a LibraryScanner on a thread of its own, with a LibraryIndex opened from the file on that
 * thread, so the index connection is used only there. Progress and the cancel flag are atomics.
 * The current file, result and failure are guarded by the lock, and finished is set only after all
 * three are stored.
 */
#include "library/LibraryScanJob.h"

#include "app/Exception.h"

LibraryScanJob::LibraryScanJob (const juce::File& file)
    : juce::Thread ("LibraryScanThread"), indexFile (file)
{
}

LibraryScanJob::~LibraryScanJob()
{
    // Setting the flag first makes the scan stop at its next file, so the unlimited wait can end.
    cancel();
    stopThread (-1);
}

void LibraryScanJob::start()
{
    startThread();
}

void LibraryScanJob::cancel()
{
    cancelRequested = true;
}

juce::String LibraryScanJob::getCurrentFile() const
{
    const juce::ScopedLock scopedLock (lock);
    return currentFile;
}

LibraryScanner::Result LibraryScanJob::getResult() const
{
    const juce::ScopedLock scopedLock (lock);
    return result;
}

juce::String LibraryScanJob::getFailure() const
{
    const juce::ScopedLock scopedLock (lock);
    return failure;
}

void LibraryScanJob::run()
{
    LibraryScanner::Result outcome;
    juce::String failureKey;

    try
    {
        LibraryIndex index (indexFile);
        LibraryScanner scanner (index);
        outcome = scanner.scan ([this] (double fraction, const juce::String& file)
        {
            progress = fraction;
            const juce::ScopedLock scopedLock (lock);
            currentFile = file;
        }, cancelRequested);
    }
    catch (const Exception& e)
    {
        failureKey = e.getMessageKey();
    }
    catch (const SqliteDatabase::DamagedDatabase&)
    {
        failureKey = "Error_LibraryDamaged";
    }

    {
        const juce::ScopedLock scopedLock (lock);
        result = std::move (outcome);
        failure = failureKey;
        currentFile.clear();
    }
    // Set last, so that a reader who sees finished also finds the result and failure in place.
    finished = true;
}
