/*
 * Builds the sessions for transfers of the whole current bank and of the pattern set, each with a
 * completion hook that applies its result. The hooks look up the action context when they run, so
 * a receive is dropped if no context or data center is installed at completion. A received bank
 * replaces the edited bank outright, while received patterns go through undoable actions.
 */
#include "commands/EditBankTransfers.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"
#include "data/DataCenter.h"
#include "history/ActionContext.h"
#include "history/SetNewActions.h"
#include "history/TransactionNames.h"

namespace EditBankTransfers
{
namespace
{
TransmitNoticeManager* transmitNotices()
{
    auto* context = ActionContext::getCurrent();
    return context != nullptr ? context->transmitNotices : nullptr;
}

void clearAllNotices()
{
    if (auto* notices = transmitNotices())
        notices->clearAll();
}

void clearPatternSetNotice()
{
    if (auto* notices = transmitNotices())
        notices->setPatternSetNotice (false);
}

// On the message thread.
void replaceEditBank (BankData& received, juce::UndoManager* history)
{
    auto* context = ActionContext::getCurrent();

    if (context == nullptr || context->dataCenter == nullptr)
        return;

    // The bank is copied into the edited bank in place, not swapped, so holders of a reference to
    // it keep a valid one.
    context->dataCenter->getEditBank().copyFrom (received);
    context->dataCenter->setModified();
    clearAllNotices();

    // Cleared after the copy, so undo cannot step back into data from before the replacement.
    if (history != nullptr)
        history->clearUndoHistory();

    if (context->refreshPlayer)
        for (int i = 0; i < SampleSet::numSamples; ++i)
            context->refreshPlayer (i);

    MessageEngine::broadcast (MessageIds::dataChanged);
}

// On the message thread.
void replacePatterns (const SequenceSet& received, juce::UndoManager* history)
{
    if (history == nullptr)
        return;

    history->beginNewTransaction (TransactionNames::receiveSequence);

    // One action per pattern, all inside the transaction opened just above.
    for (int k = 0; k < SequenceSet::numPatterns; ++k)
        history->perform (new SetNewSequenceAction (k, *received.getPattern (k)));

    clearPatternSetNotice();
}
}

std::unique_ptr<BankReceive> receiveCurrentBank (juce::UndoManager* history)
{
    auto session = std::make_unique<BankReceive> (BankTransferSession::currentBank);
    // The hook reads the received bank from its own session when it completes.
    session->setCompletionHook ([s = session.get(), history] { replaceEditBank (s->getReceivedBank(), history); });
    return session;
}

std::unique_ptr<BankWrite> transmitCurrentBank (const BankData& editBank)
{
    auto session = std::make_unique<BankWrite> (editBank, BankTransferSession::currentBank);
    session->setCompletionHook (clearAllNotices);
    return session;
}

std::unique_ptr<SequenceSetReceive> receivePatternSet (juce::UndoManager* history)
{
    auto session = std::make_unique<SequenceSetReceive>();
    session->setCompletionHook ([s = session.get(), history] { replacePatterns (s->getReceivedSet(), history); });
    return session;
}

std::unique_ptr<SequenceSetWrite> transmitPatternSet (const SequenceSet& patterns)
{
    auto session = std::make_unique<SequenceSetWrite> (patterns);
    session->setCompletionHook (clearPatternSetNotice);
    return session;
}
}
