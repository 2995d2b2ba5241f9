/*
 * Runs one device job on its own thread and reports start, progress, status and result to
 * listeners. One lock guards the listener list and the status and error strings; flags and
 * progress are atomics. cancel may report failure for a session that will not stop, and finish
 * lets only the first report through.
 */
#include "device/sessions/UsbSession.h"

#include "device/transport/UsbAccess.h"

namespace
{
// How long an abandoned session may take to notice that its waits fail.
constexpr int abandonWaitMs = 5000;
}

UsbSession::UsbSession()
    : juce::Thread ("Usb Session Thread")
{
}

UsbSession::~UsbSession()
{
    stopThread (abandonWaitMs);
}

void UsbSession::addListener (UsbSessionListener* listener)
{
    const juce::ScopedLock lock (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void UsbSession::removeListener (UsbSessionListener* listener)
{
    const juce::ScopedLock lock (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

template <typename Call>
void UsbSession::tellListeners (Call call)
{
    const juce::ScopedLock lock (listenerLock);

    for (auto* listener : listeners)
        call (*listener);
}

void UsbSession::run()
{
    // Reset on every run, so a session object can be run again or nested through a direct call.
    cancelled = false;
    abandoned = false;
    finishReported = false;
    running = true;

    setProgress (0.0);

    // Counts every running session, nested ones too: an outer session running an inner one counts
    // 2.
    ++runningSessions;
    tellListeners ([this] (UsbSessionListener& l) { l.sessionStarted (this); });

    const bool result = execute();

    // An abandoned session's steps failed on purpose; it never succeeds.
    finish (result && ! abandoned);
}

void UsbSession::finish (bool success)
{
    // exchange returns the old value, so the first caller reports and later calls, such as run's
    // after an abandon, do nothing; the count then drops once.
    if (finishReported.exchange (true))
        return;

    tellListeners ([this, success] (UsbSessionListener& l) { l.sessionFinished (this, success); });
    --runningSessions;
    running = false;
}

void UsbSession::cancel (int timeoutMs)
{
    cancelled = true;
    signalThreadShouldExit();

    // A thread that ends in time reports through run; a session with no thread of its own returns
    // here at once.
    if (! isThreadRunning() || waitForThreadToExit (timeoutMs))
        return;

    abandoned = true;
    auto* access = currentAccess.load();

    if (access != nullptr)
    {
        access->setCancelled (true);
        access->stop();
    }

    const bool ended = waitForThreadToExit (abandonWaitMs);
    // Reported even if the thread is still stuck after the second wait.
    finish (false);

    // The device is free again once the abandoned session is gone.
    if (ended && access != nullptr)
        access->setCancelled (false);
}

void UsbSession::setProgress (double fraction)
{
    // Only changes are reported: setting 0.5 twice tells the listeners once.
    if (progress.exchange (fraction) != fraction)
        tellListeners ([this, fraction] (UsbSessionListener& l) { l.sessionProgress (this, fraction); });
}

void UsbSession::setStatus (const juce::String& text)
{
    {
        const juce::ScopedLock lock (listenerLock);

        if (status == text)
            return;

        status = text;
    }
    tellListeners ([this, &text] (UsbSessionListener& l) { l.sessionStatus (this, text); });
}

juce::String UsbSession::getStatus() const
{
    const juce::ScopedLock lock (listenerLock);
    return status;
}

void UsbSession::setErrorKey (const juce::String& key)
{
    setErrorKey (key, {}, {});
}

void UsbSession::setErrorKey (const juce::String& key, const juce::String& subject, const juce::String& details)
{
    const juce::ScopedLock lock (listenerLock);
    errorKey = key;
    errorSubject = subject;
    errorDetails = details;
}

juce::String UsbSession::getErrorSubject() const
{
    const juce::ScopedLock lock (listenerLock);
    return errorSubject;
}

juce::String UsbSession::getErrorDetails() const
{
    const juce::ScopedLock lock (listenerLock);
    return errorDetails;
}

juce::String UsbSession::getErrorKey() const
{
    const juce::ScopedLock lock (listenerLock);
    return errorKey;
}
