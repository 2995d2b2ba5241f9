#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Asks until the condition holds, every pollMs; false when it did not
// within timeoutMs.
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs, int pollMs = 10)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (pollMs);
    }

    return true;
}
