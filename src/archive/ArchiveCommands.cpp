/*
 * Each command follows the same path. A folder is chosen through the choosers and remembered per
 * folder kind. The job is then prepared or checked so that its problem shows before any work, and
 * the job runs behind the runner. Only on success are results stored, messages broadcast and
 * warnings listed. Dropped kit folders reach importKitFolder through a posted message that
 * handleMessage receives. Each service in Services is checked before use, so a missing one ends
 * the command with false or skips that step.
 */
#include "archive/ArchiveCommands.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"
#include "archive/FolderExportJob.h"
#include "archive/FolderImportJob.h"
#include "archive/FolderNames.h"
#include "audio/io/ActionRunner.h"
#include "data/DataCenter.h"
#include "files/FileChoosers.h"
#include "history/SetNewActions.h"
#include "history/TransactionNames.h"
#include "resources/CZQVResource.h"
#include "resources/MessageBoxes.h"

// A kit folder to import after the event that dropped it.
class ArchiveCommands::KitFolderMessage : public juce::Message
{
public:
    KitFolderMessage (const juce::File& kitFolder, int slot) : folder (kitFolder), firstSlot (slot) {}

    const juce::File folder;
    const int firstSlot;
};

ArchiveCommands::ArchiveCommands (Services servicesToUse)
    : services (std::move (servicesToUse))
{
}

//==============================================================================
juce::File ArchiveCommands::chooseFolder (const juce::String& titleKey, int folderKind)
{
    if (services.choosers == nullptr)
        return {};

    const auto folder = services.choosers->chooseFolder (titleKey, juce::File (ChooserFolder::startFolder (folderKind)));

    // A cancelled chooser gives an empty file, which is neither remembered nor used.
    if (folder != juce::File())
        ChooserFolder::remember (folderKind, folder);

    return folder;
}

// The runner's answer does not tell a cancelled job from a finished one;
// each job knows whether it succeeded.
void ArchiveCommands::run (const juce::String& titleKey, ThreadRunningAction& job)
{
    if (services.runner != nullptr)
        services.runner->run (titleKey, job);
}

// A problem with a detail (the file, the entry) names it below the message.
void ArchiveCommands::showProblem (const ArchiveProblem& problem)
{
    // Without a detail the key goes to the plain error box.
    if (problem.detail.isEmpty())
        return MessageBoxes::errorBox (problem.key);

    const auto text = CZQVResource::messageFor (problem.key);
    auto message = text.message + "\n\n" + problem.detail;

    // The message's own detail lines follow the named file, each on its own line when present.
    for (auto& line : { text.detail1, text.detail2 })
        if (line.isNotEmpty())
            message << "\n" << line;

    MessageBoxes::confirmationBox (CZQVResource::text ("Common_ErrorDialogTitle"), message, false);
}

void ArchiveCommands::showWarnings (const FileWarnings& warnings)
{
    if (warnings.empty())
        return;

    auto message = CZQVResource::text ("Archive_Warnings");

    for (auto& warning : warnings)
        message << "\n" << warning.file << ": " << CZQVResource::text (warning.key);

    MessageBoxes::confirmationBox (CZQVResource::text ("Common_WarningDialogTitle"), message, false);
}

//==============================================================================
bool ArchiveCommands::exportBank()
{
    auto* dataCenter = services.dataCenter;
    if (dataCenter == nullptr)
        return false;

    const auto parent = chooseFolder ("Command_Name_ExportBankFolder", ChooserFolder::bank);
    if (parent == juce::File())
        return false;

    const auto& bank = dataCenter->getEditBank();
    const auto name = FolderNames::safeFileName (bank.getName());
    // A bank name that yields an empty safe file name falls back to the default bank name.
    const auto target = parent.getChildFile (name.isNotEmpty() ? name : BankData::defaultName);
    // An existing folder means replacing files in it, which needs the user's consent first.
    const bool replace = target.isDirectory();

    if (replace && ! MessageBoxes::confirmationBox (CZQVResource::text ("Command_Name_ExportBankFolder"),
                                                    CZQVResource::text ("Question_ReplaceFolderFiles"), true))
        return false;

    // The patterns play on the device's channels, as the pattern export writes them.
    const auto& global = dataCenter->getGlobalData();
    FolderExportJob job (bank, global.getField (GlobalData::globalMidiChannel),
                         global.getField (GlobalData::keyboardMidiChannel), target, replace);

    // The target is checked before the run, so a refused folder is reported with its full path and
    // nothing is written.
    if (const auto refused = job.checkTarget(); refused.isNotEmpty())
    {
        showProblem ({ refused, target.getFullPathName() });
        return false;
    }

    run ("Command_Name_ExportBankFolder", job);

    if (! job.hasSucceeded())
        return false;

    MessageEngine::broadcast (MessageIds::fileWritten);
    showWarnings (job.getWarnings());
    return true;
}

bool ArchiveCommands::importBank()
{
    auto* dataCenter = services.dataCenter;
    // When the check is set and the user declines to discard unsaved changes, the command stops
    // before any folder is chosen.
    if (dataCenter == nullptr || (services.mayDiscardChanges && ! services.mayDiscardChanges()))
        return false;

    const auto folder = chooseFolder ("Command_Name_ImportBankFolder", ChooserFolder::bank);
    if (folder == juce::File())
        return false;

    FolderImportJob job (folder);
    auto problem = job.prepare();

    // A folder that prepares without a problem but is a backup is refused here as not a bank
    // folder.
    if (! problem.isProblem() && job.isBackup())
        problem = { "Error_FolderNotBankFolder", folder.getFullPathName() };

    if (problem.isProblem())
    {
        showProblem (problem);
        return false;
    }

    run ("Command_Name_ImportBankFolder", job);

    if (! job.hasSucceeded())
        return false;

    // Like a bank file opened, but the bank has no file yet: saving asks for one.
    dataCenter->getEditBank().takeFrom (std::move (*job.takeBank()));
    dataCenter->setDocumentFile ({});
    dataCenter->setModified();

    if (services.undoManager != nullptr)
        services.undoManager->clearUndoHistory();
    if (services.transmitNotices != nullptr)
        services.transmitNotices->clearAll();
    if (services.refreshPlayer)
        services.refreshPlayer();

    MessageEngine::broadcast (MessageIds::dataChanged);
    showWarnings (job.getWarnings());
    return true;
}

//==============================================================================
bool ArchiveCommands::importKit()
{
    const auto folder = chooseFolder ("Command_Name_ImportKit", ChooserFolder::importableSample);
    // The menu command always starts the kit at slot 0.
    return folder != juce::File() && importKitFolder (folder, 0);
}

void ArchiveCommands::importKitLater (const juce::File& folder, int firstSlot)
{
    // The message is handled later in handleMessage, so the import does not run inside the drop
    // event.
    postMessage (new KitFolderMessage (folder, firstSlot));
}

void ArchiveCommands::handleMessage (const juce::Message& message)
{
    if (auto* kit = dynamic_cast<const KitFolderMessage*> (&message))
        importKitFolder (kit->folder, kit->firstSlot);
}

bool ArchiveCommands::importKitFolder (const juce::File& folder, int firstSlot)
{
    auto* dataCenter = services.dataCenter;
    if (dataCenter == nullptr || ! services.askKitOptions)
        return false;

    KitOptions options;
    // A key out of range is clamped to the sample slots: -3 becomes slot 0.
    options.firstSlot = juce::jlimit (0, SampleSet::numSamples - 1, firstSlot);

    if (! services.askKitOptions (options))
        return false;

    KitImportJob job (folder, options, dataCenter->getEditBank());

    if (const auto problem = job.prepare(); problem.isProblem())
    {
        showProblem (problem);
        return false;
    }

    run ("Command_Name_ImportKit", job);

    if (! job.hasSucceeded())
        return false;

    // The warnings here are the files the job skipped.
    storeKit (job);
    showWarnings (job.getSkipped());
    return true;
}

// The whole kit is one step of the history.
void ArchiveCommands::storeKit (const KitImportJob& job)
{
    // With an undo manager, every sample action joins this one transaction, so one undo removes
    // the whole kit.
    if (services.undoManager != nullptr)
        services.undoManager->beginNewTransaction (TransactionNames::importKit);

    const auto& samples = job.getSamples();

    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Sample i goes i slots after the first: with first slot 4, the third sample lands in slot
        // 6.
        auto action = std::make_unique<SetNewSampleAction> (job.getFirstSlot() + (int) i, *samples[i]);

        // The undo manager takes ownership of the released action; without one, the action is
        // performed directly and freed when the pointer leaves scope.
        if (services.undoManager != nullptr)
            services.undoManager->perform (action.release());
        else
            action->perform();
    }

    if (services.selectSample)
        services.selectSample (job.getFirstSlot());

    MessageEngine::broadcast (MessageIds::dataChanged);
}
