/*
 * Writes banks by loading each one from the bank set into a fresh BankData and running an inner
 * BankWrite on it. For the all-bank variant it also sends a copy of the global data through
 * GlobalWrite.
 */
#include "device/sessions/MultiBankWrite.h"

#include "app/Exception.h"
#include "app/MessageIds.h"
#include "data/AllData.h"
#include "device/sessions/BankWrite.h"
#include "device/sessions/GlobalTransfers.h"

void MultiBankWrite::checkBeforeStart()
{
    // Checked once for the whole set, so one oversized bank refuses every bank.
    if (! allData.getBankSet().allFit())
        throw Exception ("Error_UsbFailedIllegalBankSetSize");
}

void MultiBankWrite::transferBank (int bankIndex, bool moreBanksFollow, double progressStart, double progressSpan)
{
    BankData bank;

    if (! allData.getBankSet().loadInto (bankIndex, bank))
        throw Exception ("Error_FileFailedToReadTemporaryFile");

    BankWrite session (bank, bankIndex);
    runBankSession (session, moreBanksFollow, progressStart, progressSpan);
}

void MultiBankWrite::transferGlobalData()
{
    GlobalData toSend;
    // GlobalWrite holds a reference that must stay unchanged while it runs; a local copy meets
    // that.
    toSend.copyFrom (allData.getGlobalData());
    GlobalWrite session (toSend);
    runInner (session, 1.0, 0.0);
}

AllBankWrite::AllBankWrite (AllData& data)
    : MultiBankWrite (data, { allBanks(), true,
                              { "Communication_Status_AllBankWrite_Bank_Pre", "Communication_Status_AllBankWrite_Bank_Post" },
                              "Communication_Status_AllBankWrite_Global",
                              -1 })
{
}

SelectedBankWrite::SelectedBankWrite (AllData& data, const BankSelectionState::Flags& selection)
    : MultiBankWrite (data, { selection, false,
                              { "Communication_Status_SelectedBankWrite_Pre", "Communication_Status_SelectedBankWrite_Post" },
                              "",
                              MessageIds::selectedBankWriteFinished })
{
}
