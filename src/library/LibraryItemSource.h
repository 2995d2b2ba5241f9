#pragma once

#include "data/SampleData.h"
#include "data/SequenceData.h"
#include "library/LibraryItem.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Takes one sample or pattern out of the file the library found it in (a
// backup, bank file, sample file or pattern-set file), reading only that
// item's chunk in full. The file must not have changed since the scan;
// what the place holds now is what is read.
namespace LibraryItemSource
{
    // Null when the place holds no such item (the file changed); throws
    // Exception with the reader's key for a damaged or unreadable file.
    std::unique_ptr<SampleData> readSample (const juce::File& file, int bank, int slot);
    std::unique_ptr<SequenceData> readPattern (const juce::File& file, int bank, int slot);

    // The sample's audio as a reader of its own, for the preview: its
    // 16-bit values at its rate.
    std::unique_ptr<juce::AudioFormatReader> audioReaderFor (const SampleData& sample);
}
