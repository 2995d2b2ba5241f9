#pragma once

#include "archive/ArchiveError.h"
#include "archive/BankFolder.h"
#include "audio/io/ThreadRunningAction.h"
#include "data/AllData.h"

#include <memory>

// Rebuilds a bank, or a backup of the bank memory, from a folder that an
// export wrote (and that may have been changed since) on the thread
// "FolderImport". The descriptions are read and checked first, on the
// caller's thread (prepare); the job then reads the audio and MIDI files
// into a new bank or backup, which the caller takes once it succeeded.
class FolderImportJob : public ThreadRunningAction
{
public:
    explicit FolderImportJob (const juce::File& folder);
    ~FolderImportJob() override;

    // Reads bank.json, or a backup's global.json and the bank.json of its
    // folders A to H. The problem that keeps the import from running, if any.
    ArchiveProblem prepare();

    // After prepare: whether the folder holds a backup rather than a bank.
    bool isBackup() const { return backup; }

    void run() override;
    void cancel() override { meter.cancel(); }
    bool isCancellable() const override { return true; }

    bool hasSucceeded() const { return succeeded; }
    const FileWarnings& getWarnings() const { return warnings; }

    // What a successful run made.
    std::unique_ptr<BankData> takeBank() { return std::move (bank); }
    std::unique_ptr<AllData> takeBackup() { return std::move (bankMemory); }

private:
    void readBackup();
    void finishWith (const juce::String& statusKey, bool failure);

    const juce::File folder;
    bool backup = false;
    bool prepared = false;
    std::vector<BankRecord> descriptions;
    GlobalData::Image globalImage {};

    WorkMeter meter;
    FileWarnings warnings;
    std::unique_ptr<BankData> bank;
    std::unique_ptr<AllData> bankMemory;
    std::atomic<bool> succeeded { false };
};
