/*
 * Runs a bank or backup export on a background thread through ThreadRunningAction. The constructor
 * that is called decides whether bank or backup is set, and run chooses its path by backup. All
 * files go into a StagedFolder, which is published at the end. The WorkMeter turns work done into
 * setProgress, and cancel reaches the writing code through the meter. Any failure is kept as an
 * ArchiveProblem and reported through the status key.
 */
#include "archive/FolderExportJob.h"

#include "archive/BankJson.h"
#include "archive/FolderNames.h"
#include "archive/GlobalJson.h"
#include "archive/StagedFolder.h"
#include "data/AllData.h"

FolderExportJob::FolderExportJob (const BankData& bankToWrite, int part0, int part1, const juce::File& targetFolder,
                                  bool replace)
    : ThreadRunningAction ("FolderExport"),
      bank (&bankToWrite), part0Channel (part0), part1Channel (part1), target (targetFolder), replaceFiles (replace),
      meter ([this] (double fraction) { setProgress (fraction); })
{
}

FolderExportJob::FolderExportJob (const AllData& backupToWrite, const juce::File& targetFolder, bool replace)
    : ThreadRunningAction ("FolderExport"),
      backup (&backupToWrite), target (targetFolder), replaceFiles (replace),
      meter ([this] (double fraction) { setProgress (fraction); })
{
}

FolderExportJob::~FolderExportJob()
{
    // Cancels first, so the unbounded stopThread wait ends once the writing notices the cancel.
    cancel();
    stopThread (-1);
}

juce::String FolderExportJob::checkTarget() const
{
    return StagedFolder::checkTarget (target, replaceFiles);
}

void FolderExportJob::run()
{
    // The target is checked again on the thread, because it may have changed after the caller's
    // own check.
    if (auto refused = checkTarget(); refused.isNotEmpty())
    {
        problem = { refused, target.getFullPathName() };
        return finishWith (refused, true);
    }

    setStatusText ("Archive_Writing");
    StagedFolder staged (target);

    try
    {
        if (! staged.isReady())
            throw ArchiveError ("Error_FileFailedToOpenToSave", target.getFullPathName());

        if (backup != nullptr)
            writeBackup (staged.getFolder());
        else
            BankFolder::write (*bank, part0Channel, part1Channel, staged.getFolder(), meter, warnings);

        // One last checkpoint, so a cancel made during the writing still stops the job before the
        // target is replaced.
        meter.checkpoint();

        if (auto failure = staged.publish(); failure.isNotEmpty())
            throw ArchiveError (failure, target.getFullPathName());
    }
    catch (const ArchiveCancelled&)
    {
        // A cancel is reported as finished but not failed.
        return finishWith ("ThreadRunningSampleImporter_Canceled", false);
    }
    catch (const Exception& e)
    {
        problem = ArchiveProblem::of (e);
        return finishWith (problem.key, true);
    }

    succeeded = true;
    setProgress (1.0);
    finishWith ("Archive_Finished", false);
}

void FolderExportJob::writeBackup (const juce::File& folder)
{
    const auto& global = backup->getGlobalData();
    // One meter stage for each bank.
    meter.setStages (BankSet::numBanks);

    for (int i = 0; i < BankSet::numBanks; ++i)
    {
        meter.beginStage (i);
        meter.checkpoint();

        BankData bankToWrite;
        const auto bankFolder = folder.getChildFile (FolderNames::bankFolderName (i));

        if (! backup->getBankSet().loadInto (i, bankToWrite) || ! bankFolder.createDirectory())
            throw ArchiveError ("Error_FileFailedToOpenToSave", bankFolder.getFileName());

        // Only the warnings added from here on are tagged with this bank's folder name.
        const auto firstWarning = warnings.size();
        BankFolder::write (bankToWrite, global.getField (GlobalData::globalMidiChannel),
                           global.getField (GlobalData::keyboardMidiChannel), bankFolder, meter, warnings);
        BankFolder::placeWarnings (warnings, firstWarning, bankFolder.getFileName());
    }

    // global.json is written last, after every bank folder.
    BankFolder::writeText (folder.getChildFile (FolderNames::globalDescription),
                           BankJson::jsonText (GlobalJson::toJson (global.getImage())));
}

void FolderExportJob::finishWith (const juce::String& statusKey, bool failure)
{
    setStatusText (statusKey);
    if (failure)
        setFailed();
    setFinished();
}
