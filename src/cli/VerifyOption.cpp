/*
 * Implements the --verify helpers: take reports and strips the flag, textOf renders difference
 * keys through CliReport's message texts, and run hands the verified write to
 * BankTransferCommandSupport::run with a finish that marks the outcome "verified".
 */
#include "cli/VerifyOption.h"

#include "cli/BankTransferCommandSupport.h"
#include "device/sessions/VerifiedWrite.h"

namespace VerifyOption
{
bool take (juce::StringArray& arguments)
{
    const bool given = arguments.contains ("--verify");
    arguments.removeString ("--verify");
    return given;
}

DifferenceText::TextOf textOf()
{
    return [] (const juce::String& key) { return CliReport::messageText (key); };
}

int run (CliContext& context, const CliCommand& command, std::unique_ptr<VerifiedWrite> session,
         const DeviceCommand::Finish& finish)
{
    return BankTransferCommandSupport::run (context, command, std::move (session), [&finish]
    {
        auto outcome = finish();
        outcome.facts->setProperty ("verified", true);
        return outcome;
    });
}
}
