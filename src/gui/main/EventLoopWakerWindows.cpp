#include "gui/main/EventLoopWaker.h"

#include <juce_events/juce_events.h>

// The loop on Windows waits for window messages: an empty message posted to
// the framework's message window wakes it.
EventLoopWaker::EventLoopWaker() = default;

EventLoopWaker::~EventLoopWaker() = default;

void EventLoopWaker::wake()
{
    juce::MessageManager::callAsync ([] {});
}
