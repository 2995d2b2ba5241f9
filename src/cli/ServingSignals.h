#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// The signals that steer a command serving until it is stopped: SIGINT and
// SIGTERM stop it, SIGUSR1 asks it to save its state and go on. On Windows
// the console's Ctrl+C, Ctrl+Break and close events stop it, and so does the
// named event stopEventName (its process id) set by another program; there
// is no request to save.
//
// Made on the main thread before any other thread starts, so that the
// signals reach the waiting thread alone.
class ServingSignals
{
public:
    enum class Request { stop, saveState };

    ServingSignals();
    ~ServingSignals();

    ServingSignals (const ServingSignals&) = delete;
    ServingSignals& operator= (const ServingSignals&) = delete;

    // Blocks until a signal comes.
    Request wait();

   #ifdef _WIN32
    static juce::String stopEventName (uint32_t processId)
    {
        return "Local\\PlovaraStopServing-" + juce::String (processId);
    }
   #endif

private:
    struct Waiting;
    std::unique_ptr<Waiting> waiting;
};
