/*
 * Compares the edited bank with the device or with a bank file, and a backup file with the
 * device's whole memory, and shows each result in the compare window. The device comparisons
 * receive their data in a session. The session's completion hook builds the model and passes it to
 * showComparisonWhenReady, which stores it in pendingComparison and posts a ComparisonReady
 * message. handleMessage later hands that message to handleComparisonMessage, which takes the
 * model, closes the session window and shows either the compare window or the failure box. The
 * file comparison needs no session and shows its window at once. Sessions that a comparison starts
 * itself run through comparisonSessionRunner.
 */
#include "commands/ActionManager.h"

#include "commands/EditBankComparison.h"
#include "compare/BackupFileReader.h"
#include "data/AllData.h"
#include "data/DataCenter.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/MultiBankReceive.h"
#include "files/FileManager.h"
#include "resources/CZQVResource.h"
#include "resources/MessageBoxes.h"

namespace
{
// Posted to the action manager by a comparison that is ready.
struct ComparisonReady : juce::Message {};

// Fills the "Compare_Versus" text: its "%1" takes the first name and its "%2" the second.
juce::String versus (const juce::String& a, const juce::String& b)
{
    return CZQVResource::text ("Compare_Versus").replace ("%1", a).replace ("%2", b);
}
}

std::function<bool (std::unique_ptr<UsbSession>, const juce::String&)> ActionManager::comparisonSessionRunner()
{
    // The runner captures this, so it can only be called while the manager exists. The session
    // window is titled with the text of the given key. Playback keeps running, and the session
    // counts as started from the main window.
    return [this] (std::unique_ptr<UsbSession> session, const juce::String& titleKey)
    {
        return runTitledSession (std::move (session), CZQVResource::text (titleKey), false, CommandGui::fromMainWindow);
    };
}

// The device's current bank comes into a bank of its own: the edited bank,
// its undo history and its transmit notices stay as they are.
void ActionManager::compareWithDevice (int commandId)
{
    // Without a data center nothing is received and nothing is compared.
    if (context.getDataCenter() == nullptr)
        return;

    auto session = std::make_unique<BankReceive> (BankTransferSession::currentBank);
    // The hook reads the received bank through the raw pointer taken before the session is moved
    // into runSession, so it depends on that session still existing when its hook runs.
    session->setCompletionHook ([this, received = session.get()]
    {
        // The other side is the device, so no file name is given. No failure key is passed either,
        // so this path always shows the compare window.
        showComparisonWhenReady (std::make_unique<EditBankComparison> (context, received->getReceivedBank(),
                                                                       EditBankComparison::Other::device, juce::String(),
                                                                       comparisonSessionRunner()));
    });

    // Playback keeps running. The session window takes the command's name as its title.
    runSession (std::move (session), commandId, false, CommandGui::fromMainWindow);
}

void ActionManager::compareWithFile (int)
{
    auto* files = context.getFileManager();
    auto* gui = context.getCommandGui();

    if (files == nullptr || gui == nullptr || context.getDataCenter() == nullptr)
        return;

    const auto file = files->chooseBankFileToCompare();
    BankData bank;

    // An empty File means the chooser was cancelled. An unreadable file also ends the command
    // here.
    if (file == juce::File() || ! files->readBankFile (file, bank))
        return;

    // No session window is up, so the window opens directly rather than through
    // showComparisonWhenReady.
    gui->showComparison (std::make_unique<EditBankComparison> (context, bank, EditBankComparison::Other::file,
                                                               file.getFileName(), comparisonSessionRunner()));
}

// The device's whole memory comes into a bank memory of its own; the
// backup is then read a bank at a time beside it.
void ActionManager::showBackupDifferences (int commandId)
{
    auto* files = context.getFileManager();
    auto* dataCenter = context.getDataCenter();

    if (files == nullptr || dataCenter == nullptr)
        return;

    const auto file = files->chooseBackupToCompare();
    if (file == juce::File())
        return;

    // Shared ownership keeps the received memory alive after this function returns: the session
    // fills it by reference, and the hook holds the pointer.
    auto received = std::make_shared<AllData>();
    auto session = std::make_unique<AllBankReceive> (*received, false);
    // The parameter strings are captured by reference, so the data center must still exist when
    // the hook runs.
    session->setCompletionHook ([this, received, file, &strings = dataCenter->getParameterStrings()]
    {
        BackupFileReader backup (file);
        AllDataBankSource device (*received);
        Comparison comparison;
        // open returns a failure key, empty on success. The comparison runs only when the backup
        // opened, and its own failure key then takes the place of the empty one.
        auto failure = backup.open();

        if (failure.isEmpty())
            failure = DataComparer (strings).compareBackups (backup, device, comparison);

        // The model is built even after a failure. In that case showComparisonWhenReady shows the
        // failure box and the model is dropped.
        showComparisonWhenReady (std::make_unique<FixedComparison> (versus (file.getFileName(), CZQVResource::text ("Compare_Device")),
                                                                    std::move (comparison)),
                                 failure);
    });

    // The whole-memory receive stops playback and counts as started from the bank memory window.
    runSession (std::move (session), commandId, true, CommandGui::fromBankMemoryWindow);
}

void ActionManager::showComparisonWhenReady (std::unique_ptr<ComparisonModel> model, const juce::String& failureKey)
{
    // A second call before the message is handled replaces the earlier model and failure, so only
    // the latest one is shown.
    pendingComparison = std::move (model);
    pendingComparisonFailure = failureKey;
    // Posting defers the display to the message loop, after the completion hook has returned.
    postMessage (new ComparisonReady());
}

bool ActionManager::handleComparisonMessage (const juce::Message& message)
{
    // Any other message is left to handleMessage's broadcast handling.
    if (dynamic_cast<const ComparisonReady*> (&message) == nullptr)
        return false;

    auto* gui = context.getCommandGui();
    // Moving the model out empties pendingComparison, so a second ComparisonReady finds nothing to
    // show.
    auto model = std::move (pendingComparison);

    // The message still counts as handled even when nothing can be shown.
    if (gui == nullptr || model == nullptr)
        return true;

    // The session window goes first, so that the next window can show.
    gui->closeSessionDialog();

    // std::exchange clears the stored failure, so the next comparison starts without it.
    if (pendingComparisonFailure.isNotEmpty())
        MessageBoxes::errorBox (std::exchange (pendingComparisonFailure, {}));
    else
        gui->showComparison (std::move (model));

    return true;
}
