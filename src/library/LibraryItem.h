#pragma once

#include <juce_core/juce_core.h>

// One thing the library found in a file: a bank (of a bank file, or one of
// the eight of a backup), a sample or a pattern inside a bank or a file of
// its own, or an audio file.
struct LibraryItem
{
    enum class Kind { bank = 0, sample = 1, pattern = 2, audio = 3 };

    static constexpr int noBank = -1;   // not inside one of a backup's banks
    static constexpr int noSlot = -1;   // a bank, an audio file, or a file of one sample

    Kind kind = Kind::sample;
    int bank = noBank;    // 0 to 7 (A to H) inside a backup
    int slot = noSlot;    // sample 0 to 35, pattern 0 to 15
    juce::String name;

    // Samples and audio files.
    int sampleRate = 0;
    int channels = 0;
    int frames = 0;
    // Samples: the 14 parameters, comma separated in the order of
    // SampleData::Parameter.
    juce::String parameters;

    // Banks: tenths of a beat per minute.
    int tempo = 0;

    // Patterns: measures and note-on events.
    int length = 0;
    int notes = 0;

    // Samples and audio files: their AudioFingerprint; patterns: the
    // ContentHash of their block; banks: none.
    juce::MemoryBlock fingerprint;

    double getSeconds() const { return sampleRate > 0 ? (double) frames / sampleRate : 0.0; }

    // The key of a sample in its bank ("C3" to "B5"), or the number of a
    // pattern ("P1" to "P16"); empty without a slot.
    juce::String slotName() const;

    static juce::String kindName (Kind kind);
    // -1 for a name that is no kind.
    static int kindOfName (const juce::String& name);
};
