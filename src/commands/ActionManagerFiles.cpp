/*
 * Runs the file and archive commands, sample clearing and quitting, and the bank memory commands:
 * backup, restore, receive to files and write from files. Receives started here finish
 * asynchronously. handleMessage watches broadcast messages and saves either the backup or the
 * received bank files once the matching receive has succeeded. Between a start and its finish, the
 * state is carried in backupFile, receivingBanksToFiles and receivedBankFile. Writing from files
 * first loads the chosen files into the bank memory and only then runs the write session, which is
 * verified when the preferences ask for it.
 */
#include "commands/ActionManager.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "archive/ArchiveCommands.h"
#include "commands/CommandIds.h"
#include "data/CZQVClipboard.h"
#include "data/DataCenter.h"
#include "device/sessions/BankSelectionState.h"
#include "device/sessions/BankSelectionState.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/VerifiedWrites.h"
#include "files/FileFormatManager.h"
#include "files/FileManager.h"
#include "history/BankItemOperations.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"
#include "resources/MessageBoxes.h"

void ActionManager::fileCommand (int commandId)
{
    auto* files = context.getFileManager();
    if (files == nullptr)
        return;

    // The sample and pattern indexes are read once, up front, even for commands that use neither.
    const int sample = getCurrentSampleIndex();
    const int pattern = context.getCurrentPattern();

    switch (commandId)
    {
        case CommandIds::newBank:          files->newBank(); break;
        case CommandIds::openBank:         files->openBank(); break;
        case CommandIds::saveBank:         files->save(); break;
        case CommandIds::saveBankAs:       files->saveAs(); break;
        case CommandIds::openSample:       files->openSample (sample); break;
        case CommandIds::saveSample:       files->saveSample (sample); break;
        case CommandIds::exportSampleWav:  files->exportSample (sample, FileManager::AudioFormat::wave); break;
        case CommandIds::exportSampleAiff: files->exportSample (sample, FileManager::AudioFormat::aiff); break;
        case CommandIds::openPatternSet:   files->loadPatternSet(); break;
        case CommandIds::savePatternSet:   files->savePatternSet(); break;
        case CommandIds::importSmf:        files->importSmf (pattern); break;
        case CommandIds::exportSmf:        files->exportSmf (pattern); break;
        case CommandIds::loadGlobal:       files->loadGlobalData(); break;
        case CommandIds::saveGlobal:       files->saveGlobalData(); break;
        // Ids that belong to other groups do nothing here.
        default: break;
    }
}

// Banks as folders of open files, and folders of sounds as kits.
void ActionManager::archiveCommand (int commandId)
{
    auto* archive = context.getArchiveCommands();
    if (archive == nullptr)
        return;

    switch (commandId)
    {
        case CommandIds::exportBankFolder: archive->exportBank(); break;
        case CommandIds::importBankFolder: archive->importBank(); break;
        case CommandIds::importKit:        archive->importKit(); break;
        default: break;
    }
}

void ActionManager::initSample (int)
{
    auto* dataCenter = context.getDataCenter();
    auto* history = context.getUndoManager();
    auto* clipboard = CZQVClipboard::getInstancePointer();

    // Clearing needs the data center, the undo history and the clipboard; if any of them is
    // missing, nothing happens.
    if (dataCenter != nullptr && history != nullptr && clipboard != nullptr)
        BankItemOperations (*dataCenter, *history, *clipboard).clearSample (getCurrentSampleIndex());
}

void ActionManager::quit (int)
{
    // Quits only when a file manager exists and agrees that unsaved changes may be discarded.
    if (auto* files = context.getFileManager(); files != nullptr && files->mayDiscardChanges())
        context.quitApplication();
}

//==============================================================================
void ActionManager::backupBankMemory (int commandId)
{
    auto* files = context.getFileManager();
    if (files == nullptr)
        return;

    const auto chosen = files->chooseBackupFile();
    if (chosen == juce::File())
        return;

    // The chosen file is kept after this receive, so every later successful all-bank receive is
    // also saved to it.
    backupFile = chosen;
    // The backup is an ordinary all-bank receive run under this command's id and title. The saving
    // happens later, in handleMessage.
    receiveAllBanks (commandId);
}

// Replaces the device's whole memory: asked every time.
void ActionManager::restoreBankMemory (int commandId)
{
    auto* files = context.getFileManager();
    auto* gui = context.getCommandGui();
    auto* dataCenter = context.getDataCenter();

    if (files == nullptr || gui == nullptr || dataCenter == nullptr || dataCenter->getAllData() == nullptr)
        return;

    // The session starts only when the user confirms (write message, no box to turn the warning
    // off) and the file manager's restore step succeeds.
    if (gui->confirmWriting (true, false) && files->restoreBankMemory())
        runSession (allBankWrite (*dataCenter->getAllData()), commandId, true, CommandGui::fromBankMemoryWindow);
}

// Several banks go into a folder under names of their own; one bank goes
// into the file the user names. The files are written once the banks have
// arrived (message 6).
void ActionManager::receiveBanksToFiles (int commandId)
{
    auto* files = context.getFileManager();
    auto* gui = context.getCommandGui();
    auto* selection = context.getReceiveSelection();
    auto* dataCenter = context.getDataCenter();

    if (files == nullptr || gui == nullptr || selection == nullptr || dataCenter == nullptr
        || dataCenter->getAllData() == nullptr || selection->getNumSelected() == 0)
        return;

    // Cleared first so that a folder receive does not reuse an earlier single-bank file.
    // saveReceivedBanks writes every bank to receivedBankFile whenever that file is set.
    receivedBankFile = juce::File();

    if (selection->hasSeveralSelected())
    {
        // The dialog stores the folder and file-name prefix in the selection, and
        // fileForReceivedBank reads them back later.
        if (! gui->chooseReceiveFolder (*selection))
            return;
    }
    else
    {
        receivedBankFile = files->chooseBankFileToReceive();
        if (receivedBankFile == juce::File())
            return;
    }

    // The flag is set only when the session really started, so the finish message of a receive
    // started elsewhere is not saved to files.
    receivingBanksToFiles = runSession (std::make_unique<SelectedBankReceive> (*dataCenter->getAllData(), selection->getFlags()),
                                        commandId, true, CommandGui::fromBankMemoryWindow);
}

// The chosen bank files go into the bank memory first; the transfer starts
// only when every one of them was read.
void ActionManager::writeBanksFromFiles (int commandId)
{
    auto* gui = context.getCommandGui();
    auto* selection = context.getWriteSelection();
    auto* dataCenter = context.getDataCenter();
    auto* prefs = PreferencesData::getInstancePointer();

    if (gui == nullptr || selection == nullptr || dataCenter == nullptr || dataCenter->getAllData() == nullptr
        || selection->getNumSelected() == 0)
        return;

    // The warning (write message, with the box that turns it off) is asked only while the
    // preference flag is set. Without preferences, no warning is shown.
    if (prefs != nullptr && prefs->getFlag (PreferencesData::warningBeforeWriting) && ! gui->confirmWriting (true, true))
        return;

    // If any file fails to load, nothing is sent to the device.
    if (! loadBankFilesIntoBankMemory (*selection))
        return;

    auto& allData = *dataCenter->getAllData();
    const auto flags = selection->getFlags();
    auto write = std::make_unique<SelectedBankWrite> (allData, flags);

    // This is a write of the bank memory, so the "restore and bank writes" verification level
    // applies too.
    if (verifies (true))
        runSession (VerifiedWrites::ofSelectedBanks (std::move (write), allData, flags, CZQVResource::text),
                    commandId, true, CommandGui::fromBankMemoryWindow);
    else
        runSession (std::move (write), commandId, true, CommandGui::fromBankMemoryWindow);
}

bool ActionManager::loadBankFilesIntoBankMemory (const WriteBankSelectionState& selection)
{
    auto* files = context.getFileManager();
    // Dereferenced before any check, so callers must ensure the data center and its AllData exist,
    // as writeBanksFromFiles does.
    auto& allData = *context.getDataCenter()->getAllData();

    if (files == nullptr)
        return false;

    // Reset first so that banks not selected hold defaults rather than leftover data.
    allData.resetToDefaults();

    // Banks load in index order. The first failure stops the loop, and the banks loaded before it
    // stay in the bank memory.
    for (int bankIndex = 0; bankIndex < BankSelectionState::numBanks; ++bankIndex)
    {
        if (! selection.isSelected (bankIndex))
            continue;

        const auto file = selection.getFile (bankIndex);
        if (! file.existsAsFile())
        {
            // The box is titled with the Write Bank command's name and has no cancel choice. The
            // command then ends.
            MessageBoxes::confirmationBox (CZQVResource::text ("Command_Name_BankMemoryWriteBank"),
                                           CZQVResource::text ("Action_NotFoundBankDataFile"), false);
            return false;
        }

        BankData bank;
        // A file that cannot be read or stored ends the command without a box from this code.
        if (! files->readBankFile (file, bank) || ! allData.getBankSet().storeFrom (bankIndex, bank))
            return false;
    }

    return true;
}

//==============================================================================
void ActionManager::handleMessage (const juce::Message& message)
{
    // Comparison messages are checked first; anything else is handled only if it is a broadcast.
    if (handleComparisonMessage (message))
        return;

    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    if (broadcast == nullptr)
        return;

    // A non-zero integer argument marks a successful receive.
    const bool succeeded = broadcast->intArgument != 0;

    // A failed receive, or a receive with no backup file chosen, saves nothing.
    if (broadcast->id == MessageIds::allBankReceiveFinished && succeeded && backupFile != juce::File())
        saveBackup();

    // The flag is tested and cleared before success is checked. A failed receive therefore also
    // ends the receive-to-files state, and a later, unrelated receive is not saved to files.
    if (broadcast->id == MessageIds::selectedBankReceiveFinished && std::exchange (receivingBanksToFiles, false) && succeeded)
        saveReceivedBanks();
}

// The session window goes first, so that the questions and messages of the
// saving can show.
void ActionManager::saveBackup()
{
    // Closing the session window first lets the saving's questions and messages show.
    if (auto* gui = context.getCommandGui())
        gui->closeSessionDialog();

    if (auto* files = context.getFileManager())
        files->writeBankMemory (backupFile);
}

void ActionManager::saveReceivedBanks()
{
    auto* files = context.getFileManager();
    auto* gui = context.getCommandGui();
    auto* selection = context.getReceiveSelection();
    auto* dataCenter = context.getDataCenter();

    // The session window closes even when nothing can be saved.
    if (gui != nullptr)
        gui->closeSessionDialog();

    if (files == nullptr || selection == nullptr || dataCenter == nullptr || dataCenter->getAllData() == nullptr)
        return;

    for (int bankIndex = 0; bankIndex < BankSelectionState::numBanks; ++bankIndex)
    {
        if (! selection->isSelected (bankIndex))
            continue;

        // With one bank selected, the single chosen file is used; with several, each bank gets its
        // own file in the target folder.
        const auto file = receivedBankFile != juce::File() ? receivedBankFile : fileForReceivedBank (*selection, bankIndex);
        BankData bank;

        // An empty file (a skipped bank) or a bank that cannot be loaded from the bank memory is
        // not written.
        if (file != juce::File() && dataCenter->getAllData()->getBankSet().loadInto (bankIndex, bank))
            files->writeBankFile (bank, file);
    }
}

juce::String ActionManager::receivedBankFileName (const juce::String& prefix, int bankIndex)
{
    // Bank numbers shown to the user are one-based. For example, an empty prefix with index 0
    // gives "Bank_1", and "Kit" with index 4 gives "Kit_5", each followed by bankExtension.
    return (prefix.isNotEmpty() ? prefix : juce::String ("Bank")) + "_" + juce::String (bankIndex + 1)
         + FileFormatManager::bankExtension;
}

// The file of receivedBankFileName in the target folder. An existing file
// is overwritten, replaced by another file the user names, or skipped
// (empty file), as the user answers.
juce::File ActionManager::fileForReceivedBank (const ReceiveBankSelectionState& selection, int bankIndex)
{
    const auto file = selection.targetFolder.getChildFile (receivedBankFileName (selection.fileNamePrefix, bankIndex));
    auto* gui = context.getCommandGui();

    // Without a GUI, an existing file is overwritten without asking.
    if (! file.exists() || gui == nullptr)
        return file;

    switch (gui->askOverwrite (file))
    {
        case CommandGui::overwrite:   return file;
        // The file manager is dereferenced directly; saveReceivedBanks has already checked it. A
        // cancelled chooser returns an empty file, which skips the bank.
        case CommandGui::saveAsOther: return context.getFileManager()->chooseBankFileToReceive();
        // Cancel, or any other answer, skips the bank.
        default:                      return {};
    }
}
