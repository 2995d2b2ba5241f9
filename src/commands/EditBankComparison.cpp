/*
 * Compares the edited bank with a held copy of another bank and moves chosen items between them.
 * refresh rebuilds the comparison from scratch; the constructor runs it once, and transmit and
 * receive run it again when they finish. transmit turns the chosen places into an ItemsWrite
 * session, wrapped in verification when the preferences ask for it, and hands it to the runner.
 * When that session completes, the sent items are copied into the held copy so both sides agree.
 * receive turns the chosen places into undoable actions on the edited bank. Places of global data
 * are passed over everywhere.
 */
#include "commands/EditBankComparison.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"
#include "commands/CommandContext.h"
#include "data/DataCenter.h"
#include "device/sessions/ItemsWrite.h"
#include "device/sessions/VerifiedWrites.h"
#include "history/ActionContext.h"
#include "history/ParameterActions.h"
#include "history/SetNewActions.h"
#include "history/TransactionNames.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
// Folds places into the write's item set. Bank parameters and the effect are flags, so repeats of
// them collapse. Samples and patterns collect their indices in order and keep repeats. A list
// holding only global data gives an empty set.
ItemsWrite::Items itemsOf (const std::vector<ItemPlace>& places)
{
    ItemsWrite::Items items;

    for (auto& place : places)
    {
        switch (place.kind)
        {
            case ItemPlace::Kind::bankParameters: items.bankParameters = true; break;
            case ItemPlace::Kind::sample:         items.samples.push_back (place.index); break;
            case ItemPlace::Kind::pattern:        items.patterns.push_back (place.index); break;
            case ItemPlace::Kind::effect:         items.effect = true; break;
            case ItemPlace::Kind::globalData:     break;
        }
    }

    return items;
}

// True only when a preferences instance exists and its verify setting is verifyEveryWrite; with no
// instance, writes go unverified.
bool verifiesEveryWrite()
{
    auto* preferences = PreferencesData::getInstancePointer();
    return preferences != nullptr
        && preferences->getNumber (PreferencesData::verifyAfterWriting) == PreferencesData::verifyEveryWrite;
}

// The bank parameters of B that differ from the edited bank's, as edits of
// the bank strip make them.
void receiveBankParameters (juce::UndoManager& history, const BankData& edit, const BankData& other)
{
    // Each differing field becomes its own action inside the caller's transaction, and an equal
    // field adds none. With only the tempo differing, one action is performed.
    if (edit.getName() != other.getName())
        history.perform (new EditBankParameterAction (EditBankParameterAction::bankName, 0, other.getName()));

    if (edit.getTempo() != other.getTempo())
        history.perform (new EditBankParameterAction (EditBankParameterAction::tempo, other.getTempo()));

    if (edit.getAudioInThruFx() != other.getAudioInThruFx())
        history.perform (new EditBankParameterAction (EditBankParameterAction::audioInThruFx, other.getAudioInThruFx() ? 1 : 0));
}
}

// The other bank is copied onto the heap, so later changes to the caller's bank do not reach side
// B.
EditBankComparison::EditBankComparison (CommandContext& commandContext, const BankData& otherBank, Other otherKind,
                                        const juce::String& name, SessionRunner runner)
    : context (commandContext),
      other (std::make_unique<BankData> (otherBank)),
      kind (otherKind),
      otherName (name),
      runSession (std::move (runner))
{
    // The comparison is filled before the window can first ask for it.
    refresh();
}

juce::String EditBankComparison::getDescription() const
{
    // A device side is named by fixed text; a file side is named by otherName.
    const auto otherSide = kind == Other::device ? CZQVResource::text ("Compare_Device") : otherName;
    // %1 becomes the edited bank's text and %2 the other side's text.
    return CZQVResource::text ("Compare_Versus").replace ("%1", CZQVResource::text ("Compare_EditBank")).replace ("%2", otherSide);
}

void EditBankComparison::refresh()
{
    // Cleared first, so that without a data center the comparison is empty rather than left from
    // the last run.
    comparison = {};

    if (auto* dataCenter = context.getDataCenter())
        DataComparer (dataCenter->getParameterStrings()).compareBanks (dataCenter->getEditBank(), *other, ItemPlace::noBank,
                                                                      comparison);
}

void EditBankComparison::transmit (const std::vector<ItemPlace>& items)
{
    auto* dataCenter = context.getDataCenter();
    // An empty selection starts no session at all.
    if (dataCenter == nullptr || items.empty())
        return;

    const auto& edit = dataCenter->getEditBank();
    // The write is built from the edited bank as it stands when transmit is called.
    auto write = std::make_unique<ItemsWrite> (edit, itemsOf (items));
    std::unique_ptr<CompositeSession> session;

    // With verification on, the plain write becomes part of a session that also verifies what was
    // written.
    if (verifiesEveryWrite())
        session = VerifiedWrites::ofItems (std::move (write), edit, CZQVResource::text);
    else
        session = std::move (write);

    // items is captured by value, because the caller's vector may be gone when the session
    // completes.
    session->setCompletionHook ([this, items] { takeTransmitted (items); });
    runSession (std::move (session), "Compare_Button_Transmit");
}

// The device holds the items now: so does side B.
void EditBankComparison::takeTransmitted (const std::vector<ItemPlace>& items)
{
    // Runs as the completion hook, and copies from the edited bank as it is at that moment.
    auto* dataCenter = context.getDataCenter();
    if (dataCenter == nullptr)
        return;

    const auto& edit = dataCenter->getEditBank();

    for (auto& place : items)
    {
        switch (place.kind)
        {
            // All three bank parameters are copied, whichever of them differed.
            case ItemPlace::Kind::bankParameters:
                other->setName (edit.getName());
                other->setTempo (edit.getTempo());
                other->setAudioInThruFx (edit.getAudioInThruFx());
                break;

            case ItemPlace::Kind::sample:  other->getSample (place.index).copyFrom (edit.getSample (place.index)); break;
            case ItemPlace::Kind::pattern: other->getPattern (place.index)->copyFrom (*edit.getPattern (place.index)); break;
            case ItemPlace::Kind::effect:  other->getEffect().setImage (edit.getEffect().getImage()); break;
            case ItemPlace::Kind::globalData: break;
        }
    }

    // Refreshing here removes the transmitted items from the differences the window shows.
    refresh();
    MessageEngine::broadcast (MessageIds::dataChanged);
}

juce::String EditBankComparison::getReceiveTextKey() const
{
    // A device side receives; a file side is taken from.
    return kind == Other::device ? "Compare_Button_Receive" : "Compare_Button_Take";
}

void EditBankComparison::receive (const std::vector<ItemPlace>& items)
{
    auto* dataCenter = context.getDataCenter();
    auto* history = context.getUndoManager();

    // Without an undo history nothing is received, so every change stays undoable.
    if (dataCenter == nullptr || history == nullptr || items.empty())
        return;

    // One transaction for all chosen items, so a single undo reverts the whole receive.
    history->beginNewTransaction (TransactionNames::receiveComparedItems);

    for (auto& place : items)
    {
        switch (place.kind)
        {
            // The edited bank is read at this point, so only parameters that still differ become
            // actions.
            case ItemPlace::Kind::bankParameters: receiveBankParameters (*history, dataCenter->getEditBank(), *other); break;
            case ItemPlace::Kind::sample:  history->perform (new SetNewSampleAction (place.index, other->getSample (place.index))); break;
            case ItemPlace::Kind::pattern: history->perform (new SetNewSequenceAction (place.index, *other->getPattern (place.index))); break;
            case ItemPlace::Kind::effect:  history->perform (new SetNewEffectAction (other->getEffect().getImage())); break;
            case ItemPlace::Kind::globalData: break;
        }

        // What came from the device is what it holds.
        auto* actions = ActionContext::getCurrent();
        // Applies only to samples received from the device, and only when an action context with a
        // notice manager is installed. Samples taken from a file keep their notice.
        if (kind == Other::device && place.kind == ItemPlace::Kind::sample && actions != nullptr && actions->transmitNotices != nullptr)
            actions->transmitNotices->setSampleNotice (place.index, false);
    }

    refresh();
    MessageEngine::broadcast (MessageIds::dataChanged);
}
