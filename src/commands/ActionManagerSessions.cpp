/*
 * Starts the device sessions. Each command builds a UsbSession for its data, wraps a write in a
 * verifying session when the preferences ask for it, and passes the result to runSession, which
 * titles the session window with the command's name. runTitledSession checks that its services
 * exist, stops playback when asked, opens the session window and then starts the session. If
 * starting throws, it takes the window down and shows the reason. performEditTarget forwards a
 * shared command to the command that the current page selects.
 */
#include "commands/ActionManager.h"

#include "app/Exception.h"
#include "commands/CommandIds.h"
#include "commands/EditBankTransfers.h"
#include "commands/EditBankTransfers.h"
#include "data/DataCenter.h"
#include "device/sessions/EffectTransfers.h"
#include "device/sessions/EffectTransfers.h"
#include "device/sessions/GlobalTransfers.h"
#include "device/sessions/GlobalTransfers.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/UsbSessionManager.h"
#include "device/sessions/UsbSessionManager.h"
#include "device/sessions/VerifiedWrites.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"
#include "resources/MessageBoxes.h"

namespace
{
// The write, or the write followed by reading it back and comparing.
template <typename Write, typename Verify>
std::unique_ptr<UsbSession> verifiedIf (bool wanted, std::unique_ptr<Write> write, Verify&& verify)
{
    // Without verification, the plain write is returned as a UsbSession pointer.
    if (! wanted)
        return write;

    // The verifier receives the write and the text lookup, and returns the session that writes and
    // then reads back and compares.
    return verify (std::move (write), CZQVResource::text);
}
}

bool ActionManager::verifies (bool bankMemoryWrite)
{
    auto* prefs = PreferencesData::getInstancePointer();
    // Without preferences, nothing is verified.
    const int level = prefs != nullptr ? prefs->getNumber (PreferencesData::verifyAfterWriting) : PreferencesData::verifyNone;

    // For example, at the restore-and-bank-writes level, Write All Banks is verified but a sample
    // transmit is not; at the every-write level, both are.
    return level == PreferencesData::verifyEveryWrite || (bankMemoryWrite && level == PreferencesData::verifyRestoreAndBankWrites);
}

// The session window opens before the session starts, so that it hears the
// session from its first report, a refused start included. When opening the
// port fails the window goes and the reason is shown.
bool ActionManager::runSession (std::unique_ptr<UsbSession> session, int commandId, bool stopsPlayback, int origin)
{
    return runTitledSession (std::move (session), getTableName (commandId), stopsPlayback, origin);
}

bool ActionManager::runTitledSession (std::unique_ptr<UsbSession> session, const juce::String& title, bool stopsPlayback,
                                      int origin)
{
    auto* sessions = context.getSessionManager();
    auto* gui = context.getCommandGui();

    // Without a session manager or a GUI, the session is dropped unstarted.
    if (sessions == nullptr || gui == nullptr)
        return false;

    // Playback stops before the window is asked for, so it stops even when the window is then
    // refused.
    if (stopsPlayback)
        stopPlayback();

    // Refused while another session window exists or the GUI is busy; the session is then dropped
    // without starting.
    if (! gui->openSessionDialog (title, origin))
        return false;

    try
    {
        return sessions->startSession (std::move (session));
    }
    catch (const Exception& e)
    {
        // Only Exception is caught here; its message key is shown after the window has gone, and
        // any other exception propagates.
        gui->closeSessionDialog();
        MessageBoxes::errorBox (e.getMessageKey());
    }
    return false;
}

void ActionManager::performEditTarget (int commandId)
{
    // editTargetCommand maps the shared id to the current page's command. An unchanged id means
    // the page has no target, which also keeps this method from calling itself.
    const auto target = editTargetCommand (commandId, getCurrentPage());

    // The target's performer runs with the target's own id, just as if that command had been
    // chosen directly.
    if (target != commandId)
        if (auto* record = findRecord (target); record->perform != nullptr)
            (this->*(record->perform)) (target);
}

void ActionManager::transmitSample (int commandId)
{
    auto* sample = getCurrentSample();
    if (sample == nullptr)
        return;

    // The full transmit sends the audio too and stops playback. The other id in this group sends
    // parameters only, and playback keeps running.
    const bool withAudio = commandId == CommandIds::transmitSample;
    auto write = std::make_unique<SampleWrite> (*sample, getCurrentSampleIndex(),
                                                withAudio ? SampleWrite::everything : SampleWrite::parametersOnly);
    // The verifier captures the sample pointer, so the sample must still exist when the
    // verification runs.
    runSession (verifiedIf (verifies (false), std::move (write),
                            [sample] (auto w, auto textOf) { return VerifiedWrites::ofSample (std::move (w), *sample, textOf); }),
                commandId, withAudio, CommandGui::fromMainWindow);
}

void ActionManager::receiveGlobal (int commandId)
{
    if (auto* dataCenter = context.getDataCenter())
        runSession (std::make_unique<GlobalReceive> (dataCenter->getGlobalData()),
                    commandId, false, CommandGui::fromPreferencesWindow);
}

void ActionManager::writeGlobal (int commandId)
{
    auto* dataCenter = context.getDataCenter();
    auto* gui = context.getCommandGui();

    // Writing global data always asks first (write message, no box to turn the warning off).
    if (dataCenter == nullptr || gui == nullptr || ! gui->confirmWriting (true, false))
        return;

    const auto& global = dataCenter->getGlobalData();
    runSession (verifiedIf (verifies (false), std::make_unique<GlobalWrite> (global),
                            [&global] (auto w, auto textOf) { return VerifiedWrites::ofGlobalData (std::move (w), global, textOf); }),
                commandId, false, CommandGui::fromPreferencesWindow);
}

void ActionManager::receiveAllBanks (int commandId)
{
    if (auto* dataCenter = context.getDataCenter(); dataCenter != nullptr && dataCenter->getAllData() != nullptr)
        runSession (std::make_unique<AllBankReceive> (*dataCenter->getAllData()),
                    commandId, true, CommandGui::fromBankMemoryWindow);
}

void ActionManager::writeAllBanks (int commandId)
{
    auto* dataCenter = context.getDataCenter();
    auto* gui = context.getCommandGui();

    if (dataCenter != nullptr && dataCenter->getAllData() != nullptr && gui != nullptr && gui->confirmWriting (true, false))
        runSession (allBankWrite (*dataCenter->getAllData()), commandId, true, CommandGui::fromBankMemoryWindow);
}

void ActionManager::receiveCurrentBank (int commandId)
{
    if (context.getDataCenter() != nullptr)
        runSession (EditBankTransfers::receiveCurrentBank (context.getUndoManager()), commandId, true, CommandGui::fromMainWindow);
}

// The update warning, while the user wants it.
void ActionManager::transmitCurrentBank (int commandId)
{
    auto* dataCenter = context.getDataCenter();
    auto* gui = context.getCommandGui();
    auto* prefs = PreferencesData::getInstancePointer();

    if (dataCenter == nullptr || gui == nullptr)
        return;

    // Asks with the update message and the turn-off box, only while the preference flag is set.
    if (prefs != nullptr && prefs->getFlag (PreferencesData::warningBeforeWriting) && ! gui->confirmWriting (false, true))
        return;

    const auto& bank = dataCenter->getEditBank();
    runSession (verifiedIf (verifies (false), EditBankTransfers::transmitCurrentBank (bank),
                            [&bank] (auto w, auto textOf) { return VerifiedWrites::ofBank (std::move (w), bank, textOf); }),
                commandId, true, CommandGui::fromMainWindow);
}

void ActionManager::receiveSample (int commandId)
{
    auto* dataCenter = context.getDataCenter();
    if (dataCenter == nullptr)
        return;

    const auto& bank = dataCenter->getEditBank();

    // Negative free memory refuses the receive before any session starts.
    if (bank.getFreeSampleMemory() < 0)
    {
        MessageBoxes::errorBox ("Error_NoFreeMemoryToReceiveSample");
        return;
    }

    // The received sample replaces the slot's, so that memory counts too.
    const int index = getCurrentSampleIndex();
    // For example, with 1000 units free and 500 used by the current slot, the sample may be up to
    // 1500.
    const auto available = bank.getFreeSampleMemory() + bank.getSample (index).getMemorySize();
    runSession (std::make_unique<SampleReceive> (index, available), commandId, true, CommandGui::fromMainWindow);
}

void ActionManager::receivePatternSet (int commandId)
{
    if (context.getDataCenter() != nullptr)
        runSession (EditBankTransfers::receivePatternSet (context.getUndoManager()), commandId, false, CommandGui::fromMainWindow);
}

void ActionManager::transmitPatternSet (int commandId)
{
    auto* dataCenter = context.getDataCenter();
    if (dataCenter == nullptr)
        return;

    const auto& patterns = dataCenter->getEditBank().getSequenceSet();
    // The verifier captures the pattern set by reference, so it must outlive the session.
    runSession (verifiedIf (verifies (false), EditBankTransfers::transmitPatternSet (patterns),
                            [&patterns] (auto w, auto textOf) { return VerifiedWrites::ofPatternSet (std::move (w), patterns, textOf); }),
                commandId, false, CommandGui::fromMainWindow);
}

void ActionManager::receiveEffect (int commandId)
{
    // The receive session takes no data; the data center check only gates the command.
    if (context.getDataCenter() != nullptr)
        runSession (std::make_unique<EffectReceive>(), commandId, false, CommandGui::fromMainWindow);
}

void ActionManager::transmitEffect (int commandId)
{
    auto* dataCenter = context.getDataCenter();
    if (dataCenter == nullptr)
        return;

    const auto& effect = dataCenter->getEditBank().getEffect();
    runSession (verifiedIf (verifies (false), std::make_unique<EffectWrite> (effect),
                            [&effect] (auto w, auto textOf) { return VerifiedWrites::ofEffect (std::move (w), effect, textOf); }),
                commandId, false, CommandGui::fromMainWindow);
}

std::unique_ptr<UsbSession> ActionManager::allBankWrite (AllData& allData)
{
    // This is a bank memory write, so verification also follows the "restore and bank writes"
    // level.
    return verifiedIf (verifies (true), std::make_unique<AllBankWrite> (allData),
                       [&allData] (auto w, auto textOf) { return VerifiedWrites::ofAllBanks (std::move (w), allData, textOf); });
}
