/*
 * Receives banks through inner BankReceive sessions and, for the all-bank variant, the global
 * data. Each result is copied into the shared AllData only when the transfer was not stopped.
 */
#include "device/sessions/MultiBankReceive.h"

#include "app/Exception.h"
#include "app/MessageIds.h"
#include "data/AllData.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/GlobalTransfers.h"

void MultiBankReceive::transferBank (int bankIndex, bool moreBanksFollow, double progressStart, double progressSpan)
{
    BankReceive session (bankIndex);
    runBankSession (session, moreBanksFollow, progressStart, progressSpan);

    // A stopped bank is not stored, so a partial bank never replaces what the bank memory held. A
    // failed store ends the transfer.
    if (! isStopping() && ! allData.getBankSet().storeFrom (bankIndex, session.getReceivedBank()))
        throw Exception ("Error_FileFailedToWriteTemporaryFile");
}

void MultiBankReceive::transferGlobalData()
{
    GlobalData received;
    GlobalReceive session (received);
    // Runs at progress 1.0 with a span of 0, so the progress stays full while the global data
    // arrives.
    runInner (session, 1.0, 0.0);

    if (! isStopping())
        allData.getGlobalData().copyFrom (received);
}

AllBankReceive::AllBankReceive (AllData& data, bool announced)
    : MultiBankReceive (data, { allBanks(), true,
                                { "Communication_Status_AllBankReceive_Bank_Pre", "Communication_Status_AllBankReceive_Bank_Post" },
                                "Communication_Status_AllBankReceive_Global",
                                announced ? MessageIds::allBankReceiveFinished : -1 })
{
}

SelectedBankReceive::SelectedBankReceive (AllData& data, const BankSelectionState::Flags& selection, bool announced)
    : MultiBankReceive (data, { selection, false,
                                { "Communication_Status_SelectedBankReceive_Pre", "Communication_Status_SelectedBankReceive_Post" },
                                "",
                                announced ? MessageIds::selectedBankReceiveFinished : -1 })
{
}
