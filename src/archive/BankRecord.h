#pragma once

#include "data/BankData.h"

#include <array>
#include <vector>

// A sample slot as a bank folder keeps it: everything but the audio, which
// lies in `file`, and the guard frame's values, which no WAV file holds.
struct SampleRecord
{
    juce::String name { SampleData::defaultName };
    juce::String sourceFileName;
    juce::String file;               // empty for a slot without audio
    bool headerFlag = true;
    int sampleRate = 48000;          // one of the device's rates
    int channels = 2;
    int frames = 0;                  // the guard frame included
    std::array<int, SampleData::numParameters> parameters {};
    std::vector<int> guardFrame;     // one 16-bit value per channel; empty when silent

    // The record of a sample whose audio goes into `file` (none when empty).
    static SampleRecord of (const SampleData& sample, const juce::String& file);

    // Gives a sample that already has its audio the record's name, source
    // file name, header flag and parameters; start and end only with
    // `withPoints`.
    void applyTo (SampleData& sample, bool withPoints) const;

    // Whether audio of this shape is what the record was made from, so
    // that its guard frame and points still fit.
    bool matches (const SampleData& sample) const;

    // Writes the guard frame's values (silence where there are none) into
    // the sample's last frame.
    void putGuardFrame (SampleData& sample) const;
};

// A pattern as a bank folder keeps it: the block as the device keeps it,
// the fields that are edited by name, and the MIDI file of its notes.
struct PatternRecord
{
    juce::String name;
    int length = 0;
    int keyboardSample = 0;
    juce::String file;               // empty for a pattern without notes
    juce::MemoryBlock bytes;

    static PatternRecord of (const SequenceData& pattern, const juce::String& file);

    // The block, with the name, length and keyboard-mode sample of the
    // record where they differ from the block's own.
    void applyTo (SequenceData& pattern) const;
};

// One bank as its folder describes it.
struct BankRecord
{
    juce::String name { BankData::defaultName };
    int tempo = BankData::defaultTempo;
    bool audioInThruFx = true;
    // The MIDI channels (0 to 15) of the pattern's two parts in its files.
    int part0Channel = 0;
    int part1Channel = 1;
    EffectData::Image effect {};
    std::array<SampleRecord, SampleSet::numSamples> samples;
    std::array<PatternRecord, SequenceSet::numPatterns> patterns;

    // The bank's name, tempo, switch and effect into the bank.
    void applyTo (BankData& bank) const;
};
