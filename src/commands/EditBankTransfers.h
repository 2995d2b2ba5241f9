#pragma once

#include "device/sessions/BankReceive.h"
#include "device/sessions/BankWrite.h"
#include "device/sessions/PatternSetTransfer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The transfers of the edited bank that the editor's commands start. What
// they receive reaches the edited bank on the message thread, through the
// installed action context and the given undo history, and only once all of
// it arrived.
namespace EditBankTransfers
{
    // The device's current bank replaces the edited bank; the data counts
    // as modified, every transmit notice goes off and the undo history is
    // cleared.
    std::unique_ptr<BankReceive> receiveCurrentBank (juce::UndoManager* history);

    // The edited bank goes to the device's current bank; every transmit
    // notice goes off once it went through.
    std::unique_ptr<BankWrite> transmitCurrentBank (const BankData& editBank);

    // The 16 patterns replace those of the edited bank in one undo
    // transaction (without a history they are not kept); the pattern-set
    // transmit notice goes off.
    std::unique_ptr<SequenceSetReceive> receivePatternSet (juce::UndoManager* history);

    // The edited bank's patterns go to the device; the pattern-set transmit
    // notice goes off once they went through.
    std::unique_ptr<SequenceSetWrite> transmitPatternSet (const SequenceSet& patterns);
}
