/*
 * Builds a VerifiedWrite for each kind of write. Each factory creates the matching receive
 * session, which reads into storage of its own, and a check lambda that compares the written data
 * with what came back, through a DataComparer. verified() ties these pieces together and gives
 * each check its own comparer, which the lambda keeps alive. The checks hold references to the
 * caller's written data, so that data must outlive the session. A failure that a check cannot
 * express as differences is thrown as an Exception, and VerifiedWrite reports it as its error.
 */
#include "device/sessions/VerifiedWrites.h"

#include "app/Exception.h"
#include "compare/BankSource.h"
#include "compare/DataComparer.h"
#include "data/AllData.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/BankWrite.h"
#include "device/sessions/EffectTransfers.h"
#include "device/sessions/GlobalTransfers.h"
#include "device/sessions/ItemsWrite.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/PatternSetTransfer.h"
#include "device/sessions/SampleTransfers.h"
#include "resources/StringTable.h"

namespace VerifiedWrites
{
namespace
{
// The comparer with the parameter strings it reads its texts from, shared
// by the check of a session until the session goes.
struct SharedComparer
{
    // This is declared before the comparer, which is built from it. Members are built in
    // declaration order, so swapping the two would hand the comparer an unbuilt table.
    StringTable strings { "ParameterStrings" };
    DataComparer comparer { strings };
};

std::shared_ptr<const SharedComparer> makeComparer()
{
    return std::make_shared<const SharedComparer>();
}

template <typename ReadBack>
std::unique_ptr<VerifiedWrite> verified (std::unique_ptr<UsbSession> write, std::unique_ptr<ReadBack> readBack,
                                         std::function<Comparison (const DataComparer&, ReadBack&)> compare,
                                         TextOf textOf)
{
    // The raw pointer is taken before readBack is moved away. It stays usable because the
    // VerifiedWrite that owns the receive session also owns the check that uses it.
    auto* back = readBack.get();
    // Each check owns a fresh comparer through the captured shared pointer, so it lives exactly as
    // long as the check.
    auto check = [back, compare = std::move (compare), shared = makeComparer()] { return compare (shared->comparer, *back); };
    return std::make_unique<VerifiedWrite> (std::move (write), std::move (readBack), std::move (check), std::move (textOf));
}

int bankOfNumber (int bankNumber)
{
    // Negative bank numbers are reported without a bank (noBank), and 0 and up are kept. For
    // example, 3 stays 3 and -1 becomes noBank.
    return bankNumber >= 0 ? bankNumber : ItemPlace::noBank;
}
}

std::unique_ptr<VerifiedWrite> ofSample (std::unique_ptr<SampleWrite> write, const SampleData& written, TextOf textOf)
{
    const int index = write->getSampleIndex();
    // A parameters-only write is checked for parameters only, so audio that was not sent cannot
    // show up as a difference.
    const auto scope = write->getMode() == SampleWrite::parametersOnly ? DataComparer::SampleScope::parametersOnly
                                                                       : DataComparer::SampleScope::everything;
    auto readBack = std::make_unique<SampleReceive> (index);
    readBack->keepForCaller();

    return verified<SampleReceive> (std::move (write), std::move (readBack),
        [&written, index, scope] (const DataComparer& comparer, SampleReceive& back)
        {
            Comparison out;
            // The place names the written sample by its slot and its name, without a bank.
            const ItemPlace place { ItemPlace::Kind::sample, ItemPlace::noBank, index, written.getName() };
            comparer.compareSamples (written, back.getReceivedSample(), place, scope, out);
            return out;
        }, std::move (textOf));
}

std::unique_ptr<VerifiedWrite> ofEffect (std::unique_ptr<EffectWrite> write, const EffectData& written, TextOf textOf)
{
    auto readBack = std::make_unique<EffectReceive>();
    readBack->keepForCaller();

    return verified<EffectReceive> (std::move (write), std::move (readBack),
        [&written] (const DataComparer& comparer, EffectReceive& back)
        {
            Comparison out;
            comparer.compareEffects (written, back.getReceivedEffect(), ItemPlace::noBank, out);
            return out;
        }, std::move (textOf));
}

std::unique_ptr<VerifiedWrite> ofGlobalData (std::unique_ptr<GlobalWrite> write, const GlobalData& written, TextOf textOf)
{
    // GlobalReceive fills this object and the check reads it. The shared pointer captured by the
    // check keeps the object alive as long as the check exists.
    auto received = std::make_shared<GlobalData>();

    return verified<GlobalReceive> (std::move (write), std::make_unique<GlobalReceive> (*received),
        [&written, received] (const DataComparer& comparer, GlobalReceive&)
        {
            Comparison out;
            comparer.compareGlobalData (written, *received, out);
            return out;
        }, std::move (textOf));
}

std::unique_ptr<VerifiedWrite> ofPatternSet (std::unique_ptr<SequenceSetWrite> write, const SequenceSet& written,
                                             TextOf textOf)
{
    return verified<SequenceSetReceive> (std::move (write), std::make_unique<SequenceSetReceive>(),
        [&written] (const DataComparer& comparer, SequenceSetReceive& back)
        {
            Comparison out;
            comparer.comparePatternSets (written, back.getReceivedSet(), ItemPlace::noBank, out);
            return out;
        }, std::move (textOf));
}

std::unique_ptr<VerifiedWrite> ofBank (std::unique_ptr<BankWrite> write, const BankData& written, TextOf textOf)
{
    const int bankNumber = write->getBankNumber();

    return verified<BankReceive> (std::move (write), std::make_unique<BankReceive> (bankNumber),
        [&written, bankNumber] (const DataComparer& comparer, BankReceive& back)
        {
            Comparison out;
            comparer.compareBanks (written, back.getReceivedBank(), bankOfNumber (bankNumber), out);
            return out;
        }, std::move (textOf));
}

namespace
{
// Decides whether a difference lies in one of the written items. Bank parameters and the effect
// count when their flags are set, samples and patterns count when their index is listed, and
// global data never counts.
bool isAmong (const ItemPlace& place, const ItemsWrite::Items& items)
{
    const auto contains = [] (const std::vector<int>& indices, int index)
    {
        return std::find (indices.begin(), indices.end(), index) != indices.end();
    };

    switch (place.kind)
    {
        case ItemPlace::Kind::bankParameters: return items.bankParameters;
        case ItemPlace::Kind::sample:         return contains (items.samples, place.index);
        case ItemPlace::Kind::pattern:        return contains (items.patterns, place.index);
        case ItemPlace::Kind::effect:         return items.effect;
        case ItemPlace::Kind::globalData:     return false;
    }
    return false;
}
}

std::unique_ptr<VerifiedWrite> ofItems (std::unique_ptr<ItemsWrite> write, const BankData& written, TextOf textOf)
{
    const auto items = write->getItems();

    // The whole current bank comes back and is compared without a bank place, and differences
    // outside the chosen items are dropped. For example, with samples {2, 5} written, a difference
    // in sample 3 is left out and one in sample 5 is kept.
    return verified<BankReceive> (std::move (write), std::make_unique<BankReceive> (BankTransferSession::currentBank),
        [&written, items] (const DataComparer& comparer, BankReceive& back)
        {
            Comparison all, ofTheItems;
            comparer.compareBanks (written, back.getReceivedBank(), ItemPlace::noBank, all);

            for (auto& difference : all)
                if (isAmong (difference.place, items))
                    ofTheItems.add (difference);

            return ofTheItems;
        }, std::move (textOf));
}

std::unique_ptr<VerifiedWrite> ofAllBanks (std::unique_ptr<AllBankWrite> write, const AllData& written, TextOf textOf)
{
    auto received = std::make_shared<AllData>();

    return verified<AllBankReceive> (std::move (write), std::make_unique<AllBankReceive> (*received, false),
        [&written, received] (const DataComparer& comparer, AllBankReceive&)
        {
            Comparison out;
            AllDataBankSource sent (written), back (*received);

            // compareBackups returns a message key on failure. Throwing that key makes
            // VerifiedWrite::execute report it instead of a list of differences.
            if (const auto failure = comparer.compareBackups (sent, back, out); failure.isNotEmpty())
                throw Exception (failure);

            return out;
        }, std::move (textOf));
}

std::unique_ptr<VerifiedWrite> ofSelectedBanks (std::unique_ptr<SelectedBankWrite> write, const AllData& written,
                                                const BankSelectionState::Flags& selection, TextOf textOf)
{
    auto received = std::make_shared<AllData>();

    return verified<SelectedBankReceive> (std::move (write), std::make_unique<SelectedBankReceive> (*received, selection, false),
        [&written, received, selection] (const DataComparer& comparer, SelectedBankReceive&)
        {
            Comparison out;
            BankData sent, back;

            // Only the flagged banks are compared, each with its own number as the place, so a
            // difference in bank 2 is reported under bank 2.
            for (int bank = 0; bank < BankSet::numBanks; ++bank)
            {
                if (! selection[(size_t) bank])
                    continue;

                // If either set cannot load a selected bank, the whole check ends with an error
                // instead of skipping that bank.
                if (! written.getBankSet().loadInto (bank, sent) || ! received->getBankSet().loadInto (bank, back))
                    throw Exception ("Error_FileFailedToReadTemporaryFile");

                comparer.compareBanks (sent, back, bank, out);
            }

            return out;
        }, std::move (textOf));
}
}
