#pragma once

#include "archive/ArchiveError.h"
#include "archive/BankFolder.h"
#include "archive/KitOptions.h"
#include "audio/io/ThreadRunningAction.h"
#include "data/SampleData.h"

#include <memory>

// Imports a folder of audio files (WAV, AIFF, FLAC, Ogg Vorbis) as samples
// on consecutive keys of a bank, on the thread "KitImport". The files go in
// the natural order of their names, each converted as an audio import is,
// named after its file (the device's characters, unique in the bank);
// files that cannot be read are skipped and listed. Nothing of the bank
// changes here: the caller puts the samples in place once the job has
// succeeded, which it does only when they all fit the bank's memory
// together.
class KitImportJob : public ThreadRunningAction
{
public:
    // Takes what it needs of the bank (the names and memory of its samples)
    // at once; the bank is not used later.
    KitImportJob (const juce::File& folder, const KitOptions& options, const BankData& bank);
    ~KitImportJob() override;

    // Lists the folder's audio files. "Error_KitNoAudioFiles" when there are
    // none, "Error_KitTooManyFiles" when they outnumber the keys from the
    // first one on.
    ArchiveProblem prepare();

    void run() override;
    void cancel() override { meter.cancel(); }
    bool isCancellable() const override { return true; }

    bool hasSucceeded() const { return succeeded; }
    const ArchiveProblem& getProblem() const { return problem; }
    const FileWarnings& getSkipped() const { return skipped; }

    // The imported samples, for slots firstSlot, firstSlot + 1, ...
    int getFirstSlot() const { return options.firstSlot; }
    const std::vector<std::unique_ptr<SampleData>>& getSamples() const { return samples; }

    // Puts the samples into the bank's slots (the tool's way; the editor
    // records them as one undoable step).
    void putInto (BankData& bank) const;

    // Mixes a stereo sample down to one channel: the mean of both.
    static void mixDownToMono (SampleData& sample);

private:
    // Null for a file that was skipped, or that made the kit too large
    // (which sets the problem).
    std::unique_ptr<SampleData> importFile (const juce::File& file);
    juce::int64 memoryOfSlotsKept (int kitSize) const;
    void nameSamples();
    void finishWith (const juce::String& statusKey, bool failure);

    const juce::File folder;
    const KitOptions options;
    std::array<juce::String, SampleSet::numSamples> slotNames;
    std::array<juce::int64, SampleSet::numSamples> slotMemory {};
    juce::Array<juce::File> files;

    WorkMeter meter;
    ArchiveProblem problem;
    FileWarnings skipped;
    std::vector<std::unique_ptr<SampleData>> samples;
    juce::StringArray sampleFileNames;   // each sample's file, without extension
    std::atomic<bool> succeeded { false };
};
