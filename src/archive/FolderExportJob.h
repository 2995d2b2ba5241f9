#pragma once

#include "archive/ArchiveError.h"
#include "archive/BankFolder.h"
#include "audio/io/ThreadRunningAction.h"

class AllData;

// Writes a bank, or a backup of the bank memory, as a folder of open files
// on the thread "FolderExport". A bank becomes one bank folder (BankFolder);
// a backup becomes the bank folders "A" ... "H" and global.json. Everything
// is written beside the target first and put in place at the end, so a
// failed or cancelled export leaves the target as it was.
class FolderExportJob : public ThreadRunningAction
{
public:
    // The bank's patterns go into MIDI files with their parts on these
    // channels (0 to 15). The bank must stay unchanged while the job runs.
    FolderExportJob (const BankData& bank, int part0Channel, int part1Channel, const juce::File& target, bool replaceFiles);

    // The patterns' channels are those of the backup's global data.
    FolderExportJob (const AllData& backup, const juce::File& target, bool replaceFiles);

    ~FolderExportJob() override;

    // The target's problem that keeps the export from starting (see
    // StagedFolder::checkTarget); run() finds it too.
    juce::String checkTarget() const;

    void run() override;
    void cancel() override { meter.cancel(); }
    bool isCancellable() const override { return true; }

    bool hasSucceeded() const { return succeeded; }
    const ArchiveProblem& getProblem() const { return problem; }
    const FileWarnings& getWarnings() const { return warnings; }

private:
    void writeBackup (const juce::File& folder);
    void finishWith (const juce::String& statusKey, bool failure);

    const BankData* bank = nullptr;
    const AllData* backup = nullptr;
    int part0Channel = 0;
    int part1Channel = 1;
    const juce::File target;
    const bool replaceFiles;

    WorkMeter meter;
    ArchiveProblem problem;
    FileWarnings warnings;
    std::atomic<bool> succeeded { false };
};
