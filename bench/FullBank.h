#pragma once

#include "data/BankData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <malloc.h>

// What the benchmarks of whole banks share.
namespace FullBank
{
    // 36 stereo samples filling the whole sample memory and 16 patterns
    // filling the whole pattern memory.
    inline void fill (BankData& bank)
    {
        constexpr int framesPerSample = (int) (BankMemory::sampleMemorySize / SampleSet::numSamples / 4);
        constexpr int patternSize = (int) (BankMemory::patternMemorySize / SequenceSet::numPatterns) - 2049;

        for (int i = 0; i < SampleSet::numSamples; ++i)
        {
            auto& sample = bank.getSample (i);
            sample.resize (2, framesPerSample, 48000.0, false);
            for (int c = 0; c < 2; ++c)
                for (int f = 0; f < framesPerSample; ++f)
                    sample.getAudio().setSample (c, f, 0.8f * (float) std::sin (f * 0.01 + c + i));
        }

        for (int i = 0; i < SequenceSet::numPatterns; ++i)
            bank.getPattern (i)->setSize (patternSize);
    }

    inline juce::File benchFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("plovara-bench");
        folder.createDirectory();
        return folder;
    }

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
    // allocator keeps large freed blocks and hands them out again, and whichever
    // side reuses them skips the page faults that a program reading a file
    // pays for its fresh memory.
    inline void releaseFreedMemory()
    {
        malloc_trim (0);
    }
}
