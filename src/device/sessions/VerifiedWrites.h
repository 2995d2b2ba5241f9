#pragma once

#include "device/sessions/BankSelectionState.h"
#include "device/sessions/VerifiedWrite.h"

class AllBankWrite;
class AllData;
class BankData;
class BankWrite;
class EffectData;
class EffectWrite;
class GlobalData;
class GlobalWrite;
class ItemsWrite;
class SampleData;
class SampleWrite;
class SelectedBankWrite;
class SequenceSet;
class SequenceSetWrite;

// Each write of the program made a verified write: the write session as the
// caller set it up, followed by the matching receive into data of its own
// (never into the edited bank) and a comparison with what was written. The
// data written must stay unchanged while the session runs, as for the write
// alone.
namespace VerifiedWrites
{
    using TextOf = DifferenceText::TextOf;

    // A sample with its audio and parameters, or its parameters alone (then
    // only they and the names count).
    std::unique_ptr<VerifiedWrite> ofSample (std::unique_ptr<SampleWrite> write, const SampleData& written, TextOf textOf);
    std::unique_ptr<VerifiedWrite> ofEffect (std::unique_ptr<EffectWrite> write, const EffectData& written, TextOf textOf);
    std::unique_ptr<VerifiedWrite> ofGlobalData (std::unique_ptr<GlobalWrite> write, const GlobalData& written, TextOf textOf);
    std::unique_ptr<VerifiedWrite> ofPatternSet (std::unique_ptr<SequenceSetWrite> write, const SequenceSet& written,
                                                 TextOf textOf);

    // The bank the write goes to (the current bank, or A to H) is read back.
    std::unique_ptr<VerifiedWrite> ofBank (std::unique_ptr<BankWrite> write, const BankData& written, TextOf textOf);

    // Chosen items of a bank written to the current bank: the current bank
    // is read back and only those items count.
    std::unique_ptr<VerifiedWrite> ofItems (std::unique_ptr<ItemsWrite> write, const BankData& written, TextOf textOf);

    // The whole device memory, or the chosen banks of it.
    std::unique_ptr<VerifiedWrite> ofAllBanks (std::unique_ptr<AllBankWrite> write, const AllData& written, TextOf textOf);
    std::unique_ptr<VerifiedWrite> ofSelectedBanks (std::unique_ptr<SelectedBankWrite> write, const AllData& written,
                                                    const BankSelectionState::Flags& selection, TextOf textOf);
}
