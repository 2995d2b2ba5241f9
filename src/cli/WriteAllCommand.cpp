/*
 * Restores a bank memory file to the device. The file is read into AllData, an AllBankWrite
 * session is built from it, and BankTransferCommandSupport::run drives it, or VerifyOption::run
 * when --verify wraps it in a verified write that compares against the same data. The finish
 * callback adds the description of the banks to the outcome.
 */
#include "cli/BankTransferCommandSupport.h"
#include "cli/Describe.h"
#include "cli/VerifyOption.h"
#include "data/AllData.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/VerifiedWrites.h"

namespace
{
// The restore: every bank and the global data of a bank memory file to the
// device.
class WriteAllCommand : public CliCommand
{
public:
    juce::String getName() const override { return "write-all"; }
    juce::String getSummary() const override { return "restore all banks and the global data to the device"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli [--device DEVICE] write-all IN.plvr_all [--verify] [--json]\n\n"
               "Writes banks A to H of the bank memory file and then its global data to\n"
               "the device. Nothing is sent when a bank does not fit the device's memory.\n"
               "Ctrl+C cancels after the running sample or pattern; the device then leaves\n"
               "its bank dump mode and the command fails.\n"
             + juce::String (VerifyOption::description);
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        // Taken first so --verify may stand anywhere and is not counted as the file.
        const bool verify = VerifyOption::take (arguments);

        if (arguments.size() != 1)
            return CliReport::usageError (context, *this, "write-all takes a bank memory file");

        AllData all;
        if (const auto failure = DeviceCommand::readFile (DeviceCommand::resolve (arguments[0]), all); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        auto session = std::make_unique<AllBankWrite> (all);
        // Captures all by reference, so it is only valid while run has not returned.
        const auto finish = [&]
        {
            DeviceCommand::Outcome outcome;
            // Only the banks part of Describe::allData's description is kept.
            outcome.facts->setProperty ("banks", Describe::allData (all)->getProperty ("banks"));
            return outcome;
        };

        if (verify)
            return VerifyOption::run (context, *this, VerifiedWrites::ofAllBanks (std::move (session), all, VerifyOption::textOf()),
                                      finish);

        return BankTransferCommandSupport::run (context, *this, std::move (session), finish);
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<WriteAllCommand>(); });
}
