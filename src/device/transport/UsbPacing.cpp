/*
 * Holds one duration per pause, chosen by the policy, and keeps a count and a total in
 * microseconds of the pauses actually slept. Each counter is atomic, so keep and getSpent may run
 * on different threads.
 */
#include "device/transport/UsbPacing.h"

#include <chrono>
#include <thread>

namespace
{
// Milliseconds, in the order of the pauses.
constexpr std::array<int, UsbPacing::numPauses> devicePauses { 20, 0, 0, 200 };
constexpr std::array<int, UsbPacing::numPauses> fixedPollingPauses { 20, 50, 50, 200 };
}

UsbPacing::UsbPacing (Policy policy)
{
    // Policy::none leaves every duration at zero, so keep neither sleeps nor counts.
    if (policy == Policy::device)
        durations = devicePauses;
    else if (policy == Policy::fixedPolling)
        durations = fixedPollingPauses;
}

void UsbPacing::keep (Pause pause) const
{
    const int length = durations[(size_t) pause];

    if (length <= 0)
        return;

    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for (std::chrono::milliseconds (length));
    const auto spent = std::chrono::steady_clock::now() - start;

    ++counts[(size_t) pause];
    microseconds[(size_t) pause] += std::chrono::duration_cast<std::chrono::microseconds> (spent).count();
}

UsbPacing::Spent UsbPacing::getSpent (Pause pause) const
{
    // Microseconds become seconds here: two 200 ms pauses give a count of 2 and about 0.4 seconds.
    return { counts[(size_t) pause].load(), (double) microseconds[(size_t) pause].load() / 1.0e6 };
}

void UsbPacing::resetSpent() const
{
    for (size_t i = 0; i < (size_t) numPauses; ++i)
    {
        counts[i] = 0;
        microseconds[i] = 0;
    }
}
