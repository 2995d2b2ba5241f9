/*
 * Writes the master effect of a bank file to the device's current bank. The bank file is read
 * whole, but only its effect goes into the EffectWrite session. Without --verify the plain
 * DeviceCommand::run drives it, while with --verify VerifyOption::run hands the verified write to
 * BankTransferCommandSupport::run instead.
 */
#include "cli/CliCommand.h"
#include "cli/Describe.h"
#include "cli/DeviceCommand.h"
#include "cli/VerifyOption.h"
#include "data/BankData.h"
#include "device/sessions/EffectTransfers.h"
#include "device/sessions/EffectTransfers.h"
#include "device/sessions/VerifiedWrites.h"

namespace
{
// Writes the effect of a bank file to the device's current bank.
class WriteEffectCommand : public CliCommand
{
public:
    juce::String getName() const override { return "write-effect"; }
    juce::String getSummary() const override { return "write the effect of a bank file to the device"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli [--device DEVICE] write-effect FROM.plvr_bank [--verify] [--json]\n\n"
               "Writes the master effect of the bank file to the device's current bank.\n"
             + juce::String (VerifyOption::description);
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        const bool verify = VerifyOption::take (arguments);

        // --verify is already out, so only the file may remain.
        if (arguments.size() != 1)
            return CliReport::usageError (context, *this, "write-effect takes a bank file");

        BankData bank;
        if (const auto failure = DeviceCommand::readFile (DeviceCommand::resolve (arguments[0]), bank); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        // A reference into bank, which lives until run returns; the session, the verifier and
        // finish all use it.
        const auto& effect = bank.getEffect();
        auto session = std::make_unique<EffectWrite> (effect);
        const auto finish = [&]
        {
            DeviceCommand::Outcome outcome;
            // Describe::effect yields a pointer whose object juce::var wraps, so the effect
            // appears as a nested object.
            outcome.facts->setProperty ("effect", juce::var (Describe::effect (effect).get()));
            return outcome;
        };

        if (verify)
            return VerifyOption::run (context, *this, VerifiedWrites::ofEffect (std::move (session), effect, VerifyOption::textOf()),
                                      finish);

        return DeviceCommand::run (context, *this, std::move (session), finish);
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<WriteEffectCommand>(); });
}
