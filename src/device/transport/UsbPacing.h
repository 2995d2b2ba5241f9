#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// The pauses that the access keeps for the device's sake, in one place so
// that they can be tuned once the device is met, and what they cost: how
// often each was kept and how long it took in all.
class UsbPacing
{
public:
    enum Pause
    {
        afterOpen,          // the device settles after its pipes opened
        afterReaderStart,   // before the request goes out
        beforeWait,         // before looking for the reply
        afterItemWrite,     // the device stores an item it took
        numPauses
    };

    enum class Policy
    {
        device,         // what the real device needs: replies are awaited as they come
        fixedPolling,   // the fixed pauses kept around every reply before waits were event-driven
        none            // emulated devices need no pause
    };

    struct Spent
    {
        int count = 0;
        double seconds = 0.0;
    };

    explicit UsbPacing (Policy policy);

    UsbPacing (const UsbPacing&) = delete;
    UsbPacing& operator= (const UsbPacing&) = delete;

    int getMilliseconds (Pause pause) const { return durations[(size_t) pause]; }

    // Sleeps the pause, if it has a length, and counts it.
    void keep (Pause pause) const;

    Spent getSpent (Pause pause) const;
    void resetSpent() const;

private:
    std::array<int, numPauses> durations {};
    mutable std::array<std::atomic<int>, numPauses> counts {};
    mutable std::array<std::atomic<int64_t>, numPauses> microseconds {};
};
