/*
 * Turns bank arguments into bank numbers and back, and runs a bank transfer session so that a run
 * ending without the session's completion counts as canceled.
 */
#include "cli/BankTransferCommandSupport.h"

#include "app/Exception.h"
#include "device/sessions/BankTransferSession.h"

#include <atomic>

namespace BankTransferCommandSupport
{
namespace
{
const juce::String letters ("ABCDEFGH");
const juce::String current ("current");
}

int parseBank (const juce::String& text)
{
    if (text.equalsIgnoreCase (current))
        return BankTransferSession::currentBank;

    // Only a single letter counts: "c" gives 2, while "AB" is found at 0 but fails the length
    // check and gives noBank.
    const int index = letters.indexOfIgnoreCase (text);
    return text.length() == 1 && index >= 0 ? index : noBank;
}

juce::String bankName (int bankNumber)
{
    return bankNumber == BankTransferSession::currentBank ? current : letters.substring (bankNumber, bankNumber + 1);
}

int run (CliContext& context, const CliCommand& command, std::unique_ptr<CompositeSession> session,
         const DeviceCommand::Finish& finish)
{
    // The flag is shared, so the completion hook and the finishing step read and write the same
    // value.
    auto completed = std::make_shared<std::atomic<bool>> (false);
    session->setCompletionHook ([completed] { *completed = true; });

    return DeviceCommand::run (context, command, std::move (session), [completed, &finish]
    {
        // The completion hook has not fired, so the session ended without completing.
        if (! *completed)
            throw Exception ("ThreadRunningSampleImporter_Canceled");

        return finish();
    });
}
}
