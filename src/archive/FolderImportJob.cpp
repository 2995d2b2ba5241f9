/*
 * Imports a bank or backup folder in two steps. prepare decides which kind of folder it is and
 * reads every description. run then reads the files, but only once prepare has succeeded. Each
 * bank's warnings are tagged with its folder name. A cancel or failure resets both results, so
 * neither take method returns a half-built bank.
 */
#include "archive/FolderImportJob.h"

#include "archive/FolderNames.h"
#include "archive/GlobalJson.h"

FolderImportJob::FolderImportJob (const juce::File& folderToRead)
    : ThreadRunningAction ("FolderImport"),
      folder (folderToRead),
      meter ([this] (double fraction) { setProgress (fraction); })
{
}

FolderImportJob::~FolderImportJob()
{
    cancel();
    stopThread (-1);
}

ArchiveProblem FolderImportJob::prepare()
{
    // Cleared so that a second call does not add to the descriptions of the first.
    descriptions.clear();
    const auto global = folder.getChildFile (FolderNames::globalDescription);
    // A folder with global.json and no bank.json is a backup; a folder that has both is read as a
    // single bank. This is decided before the folder is known to exist.
    backup = global.existsAsFile() && ! folder.getChildFile (FolderNames::bankDescription).existsAsFile();

    try
    {
        if (! folder.isDirectory())
            throw ArchiveError ("Error_FolderNotBankFolder", folder.getFullPathName());

        if (backup)
        {
            globalImage = GlobalJson::fromText (global.loadFileAsString());

            for (int i = 0; i < BankSet::numBanks; ++i)
                descriptions.push_back (BankFolder::readDescription (folder.getChildFile (FolderNames::bankFolderName (i))));
        }
        else
        {
            descriptions.push_back (BankFolder::readDescription (folder));
        }
    }
    catch (const Exception& e)
    {
        // prepared stays false, so run will refuse to start.
        return ArchiveProblem::of (e);
    }

    prepared = true;
    return {};
}

void FolderImportJob::run()
{
    if (! prepared)
        return finishWith ("Error_FolderNotBankFolder", true);

    setStatusText ("Archive_Reading");

    try
    {
        if (backup)
        {
            readBackup();
        }
        else
        {
            bank = std::make_unique<BankData>();
            BankFolder::read (descriptions.front(), folder, *bank, meter, warnings);
        }
    }
    catch (const ArchiveCancelled&)
    {
        // Drops a half-built result, so takeBank and takeBackup return nothing.
        bank.reset();
        bankMemory.reset();
        return finishWith ("ThreadRunningSampleImporter_Canceled", false);
    }
    catch (const Exception& e)
    {
        bank.reset();
        bankMemory.reset();
        return finishWith (e.getMessageKey(), true);
    }

    succeeded = true;
    setProgress (1.0);
    finishWith ("Archive_Finished", false);
}

// The banks pass through the backup's swap files one at a time.
void FolderImportJob::readBackup()
{
    bankMemory = std::make_unique<AllData>();
    // The global data goes in before any bank.
    bankMemory->getGlobalData().setImage (globalImage.data(), globalImage.size());
    meter.setStages (BankSet::numBanks);

    for (int i = 0; i < BankSet::numBanks; ++i)
    {
        meter.beginStage (i);
        const auto bankFolder = folder.getChildFile (FolderNames::bankFolderName (i));
        const auto firstWarning = warnings.size();
        BankData read;
        // Each bank is read into a fresh BankData and then handed to storeFrom.
        BankFolder::read (descriptions[(size_t) i], bankFolder, read, meter, warnings);
        // Tags only the warnings this bank added with its folder name.
        BankFolder::placeWarnings (warnings, firstWarning, bankFolder.getFileName());

        if (! bankMemory->getBankSet().storeFrom (i, read))
            throw Exception ("Error_FileFailedToPrepareTemporaryFile");
    }
}

void FolderImportJob::finishWith (const juce::String& statusKey, bool failure)
{
    setStatusText (statusKey);
    if (failure)
        setFailed();
    setFinished();
}
