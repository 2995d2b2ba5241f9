/*
 * Runs the write session and then the read-back session as one, then calls the check to compare
 * what was written with what came back. Any difference found, or any Exception thrown along the
 * way, becomes this session's error.
 */
#include "device/sessions/VerifiedWrite.h"

#include "app/Exception.h"

namespace
{
// Writing and reading back take about as long as each other.
constexpr double writeShare = 0.5;
}

VerifiedWrite::VerifiedWrite (std::unique_ptr<UsbSession> writeSession, std::unique_ptr<UsbSession> readBackSession,
                              Check comparison, DifferenceText::TextOf lookup)
    : write (std::move (writeSession)),
      readBack (std::move (readBackSession)),
      check (std::move (comparison)),
      textOf (std::move (lookup))
{
}

VerifiedWrite::~VerifiedWrite() = default;

void VerifiedWrite::sessionStatus (UsbSession*, const juce::String& text)
{
    setStatus (text);
}

bool VerifiedWrite::execute()
{
    setProgress (0.0);

    try
    {
        // The write fills the first half of the progress and the read-back the second half. A stop
        // after either part returns true without running the check.
        runInner (*write, 0.0, writeShare);

        if (isStopping())
            return true;

        setStatus (textOf ("Communication_Status_Verify"));
        runInner (*readBack, writeShare, 1.0 - writeShare);

        if (isStopping())
            return true;

        // The result is kept in the member so getDifferences can show it after the run.
        differences = check();
    }
    catch (const Exception& e)
    {
        // This catches an Exception from either inner session or from the check, so a check can
        // fail the session by throwing a message key.
        setErrorKey (e.getMessageKey());
        return false;
    }

    if (! differences.isEmpty())
    {
        setErrorKey ("Error_VerifyFoundDifferences", DifferenceText::placeTitle (differences[0].place, textOf),
                     DifferenceText::report (differences, textOf));
        return false;
    }

    setProgress (1.0);
    complete();
    return true;
}
