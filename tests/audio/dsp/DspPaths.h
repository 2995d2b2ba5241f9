#pragma once

#include "audio/dsp/DspPlatform.h"

#include <vector>

// The filter paths this processor can run, scalar first.
inline std::vector<DspPath> availablePaths()
{
    std::vector<DspPath> paths { DspPath::scalar };
    if (bestDspPath() != DspPath::scalar)
        paths.push_back (DspPath::sse);
    if (bestDspPath() == DspPath::avx2)
        paths.push_back (DspPath::avx2);
    return paths;
}
