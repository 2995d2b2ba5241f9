/*
 * Writes a bank file to a chosen bank of the device. After --verify is taken out, exactly a file
 * and a bank must remain. The bank file is read into BankData and sent through a BankWrite
 * session, either by BankTransferCommandSupport::run or, with --verify, through VerifyOption::run.
 * The finish callback reports the bank's name and the name stored in the file.
 */
#include "cli/BankTransferCommandSupport.h"
#include "cli/VerifyOption.h"
#include "data/BankData.h"
#include "device/sessions/BankWrite.h"
#include "device/sessions/BankWrite.h"
#include "device/sessions/VerifiedWrites.h"

namespace
{
// A bank file to one bank of the device.
class WriteBankCommand : public CliCommand
{
public:
    juce::String getName() const override { return "write-bank"; }
    juce::String getSummary() const override { return "write a bank file to one bank of the device"; }
    juce::String getUsage() const override
    {
        return juce::String ("usage: plovara-cli [--device DEVICE] write-bank IN.plvr_bank BANK [--verify] [--json]\n\n"
                             "Writes the bank file with its samples and patterns to the bank. Nothing is\n"
                             "sent when the bank does not fit the device's memory. ")
             + BankTransferCommandSupport::bankDescription + ".\n" + VerifyOption::description;
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        const bool verify = VerifyOption::take (arguments);
        // A wrong argument count and a bank text that parseBank turns into noBank end in the same
        // usage error.
        const int bank = arguments.size() == 2 ? BankTransferCommandSupport::parseBank (arguments[1])
                                               : BankTransferCommandSupport::noBank;
        if (bank == BankTransferCommandSupport::noBank)
            return CliReport::usageError (context, *this, "write-bank takes a bank file and a bank");

        BankData data;
        // Read errors are message keys; nothing is sent when the file fails to read.
        if (const auto failure = DeviceCommand::readFile (DeviceCommand::resolve (arguments[0]), data); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        auto session = std::make_unique<BankWrite> (data, bank);
        // Captures data and bank by reference; it must run before run returns.
        const auto finish = [&]
        {
            DeviceCommand::Outcome outcome;
            // bankName turns the index back into its name for the report.
            outcome.facts->setProperty ("bank", BankTransferCommandSupport::bankName (bank));
            outcome.facts->setProperty ("name", data.getName());
            return outcome;
        };

        if (verify)
            return VerifyOption::run (context, *this, VerifiedWrites::ofBank (std::move (session), data, VerifyOption::textOf()),
                                      finish);

        return BankTransferCommandSupport::run (context, *this, std::move (session), finish);
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<WriteBankCommand>(); });
}
