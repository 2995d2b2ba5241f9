#pragma once

#include "compare/Difference.h"

class AudioBuffer;

// Compares audio at the device's resolution: two float values are the same
// when they encode to the same 16-bit value, so audio edited in memory
// equals what the device sends back of it.
namespace AudioComparer
{
    // Channels, frames, rate and every value the same; stops at the first
    // difference.
    bool isSame (const AudioBuffer& a, const AudioBuffer& b);

    // Every frame looked at.
    AudioDifference compare (const AudioBuffer& a, const AudioBuffer& b);
}
