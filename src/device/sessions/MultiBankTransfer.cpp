/*
 * execute drives the whole transfer: checkBeforeStart, then transferBanks walking the chosen banks
 * from A to H through transferBank, then the global data if every chosen bank went through. After
 * each inner bank session, runBankSession and noteDumpState record whether the device was left in
 * dump mode and on which channel. endOpenDump uses that record to send the leave-dump message
 * after a failure or stop. The finished message, if any, is broadcast last.
 */
#include "device/sessions/MultiBankTransfer.h"

#include "app/Exception.h"
#include "app/MessageEngine.h"
#include "device/protocol/DeviceMessages.h"
#include "device/sessions/BankTransferSession.h"
#include "device/transport/UsbAccess.h"
#include "resources/CZQVResource.h"

#include <algorithm>

BankSelectionState::Flags MultiBankTransfer::allBanks()
{
    BankSelectionState::Flags flags;
    flags.fill (true);
    return flags;
}

MultiBankTransfer::MultiBankTransfer (AllData& data, const Setup& transferSetup)
    : allData (data),
      setup (transferSetup),
      numSelected ((int) std::count (transferSetup.banks.begin(), transferSetup.banks.end(), true))
{
}

bool MultiBankTransfer::execute()
{
    bool success = false;

    try
    {
        checkBeforeStart();
        setProgress (0.0);
        transferBanks();

        // Runs only when every chosen bank went through; bankIndex set to numBanks marks the
        // global step.
        if (setup.withGlobalData && numDone == numSelected && ! isStopping())
        {
            bankIndex = BankSelectionState::numBanks;
            setStatus (CZQVResource::text (setup.globalStatus));
            transferGlobalData();
        }

        if (! isStopping())
            complete();

        success = true;
    }
    catch (const Exception& e)
    {
        setErrorKey (e.getMessageKey());
    }

    // Runs after success and after a caught failure alike, so a dump a bank left open is ended
    // either way.
    endOpenDump();

    if (setup.finishedMessage >= 0)
        MessageEngine::broadcast (setup.finishedMessage, success && ! isStopping() ? 1 : 0);

    // A stopped transfer counts as a success.
    return success;
}

void MultiBankTransfer::transferBanks()
{
    for (int b = 0; b < BankSelectionState::numBanks && ! isStopping(); ++b)
    {
        if (! setup.banks[(size_t) b])
            continue;

        bankIndex = b;
        const int done = numDone;
        setStatus (TransferStatus::line (setup.bankStatus, TransferStatus::bankLabel (b)));
        // moreBanksFollow is false only for the last chosen bank. With 3 chosen, the third has
        // done 2, and 3 != 3 is false; its progress runs from 2/3 over 1/3.
        transferBank (b, numSelected != done + 1, (double) done / numSelected, 1.0 / numSelected);

        if (! isStopping())
            ++numDone;
    }
}

void MultiBankTransfer::runBankSession (BankTransferSession& session, bool moreBanksFollow,
                                        double progressStart, double progressSpan)
{
    session.setMoreBanksFollow (moreBanksFollow);

    try
    {
        runInner (session, progressStart, progressSpan);
    }
    catch (const Exception&)
    {
        // The dump state is noted on the failure path too, so endOpenDump knows whether to close
        // it.
        noteDumpState (session);
        throw;
    }

    noteDumpState (session);
}

void MultiBankTransfer::noteDumpState (const BankTransferSession& session)
{
    // A bank that never reached dump mode leaves the previous bank's dump
    // as it was.
    const auto state = session.getDumpState();

    if (state == BankTransferSession::DumpState::notEntered)
        return;

    dumpLeftOpen = state == BankTransferSession::DumpState::open;
    deviceChannel = session.getChannel();
}

void MultiBankTransfer::endOpenDump()
{
    auto* access = getCurrentAccess();

    if (! dumpLeftOpen || access == nullptr)
        return;

    // The transfer has already ended one way or another; the device's
    // verdict changes nothing of that.
    dumpLeftOpen = false;
    access->expectReplies ({ SysExCommand::bankDumpResult }, nullptr);

    if (access->send (DeviceMessages::leaveBankDump (true, deviceChannel), 0, nullptr))
        access->waitForMessage();

    access->stop();
}

void MultiBankTransfer::prepareInnerCancel (UsbSession& inner)
{
    // The running bank is the last one: its leave-dump message ends the dump.
    if (auto* bankSession = dynamic_cast<BankTransferSession*> (&inner); bankSession != nullptr)
        bankSession->setMoreBanksFollow (false);
}
