#pragma once

#include <chrono>
#include <ctime>
#include <malloc.h>

// What benchmarks that measure two sides in one run share: the wall and CPU
// time of each side, and a clean start for each.
namespace SideBySide
{
    // Wall and CPU time of one side of a comparison, summed over its runs.
    struct Stopwatch
    {
        double wallSeconds = 0.0;
        double cpuSeconds = 0.0;

        template <typename Work>
        void time (Work&& work)
        {
            const auto wallStart = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuSeconds();
            work();
            cpuSeconds += threadCpuSeconds() - cpuStart;
            wallSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        }

        static double threadCpuSeconds()
        {
            timespec now {};
            clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
            return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
        }
    };

    // Gives the memory a round trip freed back to the system. Without it the
    // allocator keeps large freed blocks and hands them out again, and
    // whichever side reuses them skips the page faults that a program
    // reading a file pays for its fresh memory.
    inline void releaseFreedMemory()
    {
        malloc_trim (0);
    }
}
