#pragma once

#include "data/BankData.h"

#include <cmath>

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

    // Where the benchmarks write their files.
    inline juce::File benchFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("plovara-bench");
        folder.createDirectory();
        return folder;
    }
}
