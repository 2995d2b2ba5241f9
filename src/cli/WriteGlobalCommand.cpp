/*
 * Writes a global settings file to the device. The file is read into GlobalData and sent through a
 * GlobalWrite session by DeviceCommand::run. With --verify the session is instead wrapped by
 * VerifiedWrites::ofGlobalData and run by VerifyOption::run, which uses
 * BankTransferCommandSupport::run. The finish callback adds the description of the written
 * settings to the outcome.
 */
#include "cli/CliCommand.h"
#include "cli/Describe.h"
#include "cli/DeviceCommand.h"
#include "cli/VerifyOption.h"
#include "device/sessions/GlobalTransfers.h"
#include "device/sessions/GlobalTransfers.h"
#include "device/sessions/VerifiedWrites.h"

namespace
{
// Writes a global file to the device.
class WriteGlobalCommand : public CliCommand
{
public:
    juce::String getName() const override { return "write-global"; }
    juce::String getSummary() const override { return "write a global file to the device"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli [--device DEVICE] write-global IN.plvr_glob [--verify] [--json]\n\n"
               "Writes the global settings of the file to the device. The device refuses\n"
               "them while its memory protect setting is on.\n"
             + juce::String (VerifyOption::description);
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        // Taken before counting so the flag is not mistaken for the file.
        const bool verify = VerifyOption::take (arguments);

        if (arguments.size() != 1)
            return CliReport::usageError (context, *this, "write-global takes a global file");

        GlobalData global;
        // A file that cannot be read fails before anything is sent.
        if (const auto failure = DeviceCommand::readFile (DeviceCommand::resolve (arguments[0]), global); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        auto session = std::make_unique<GlobalWrite> (global);
        // Captures global by reference; valid only while run has not returned.
        const auto finish = [&]
        {
            DeviceCommand::Outcome outcome;
            // The description object is wrapped in a juce::var so it nests under "global".
            outcome.facts->setProperty ("global", juce::var (Describe::global (global).get()));
            return outcome;
        };

        if (verify)
            return VerifyOption::run (context, *this, VerifiedWrites::ofGlobalData (std::move (session), global, VerifyOption::textOf()),
                                      finish);

        return DeviceCommand::run (context, *this, std::move (session), finish);
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<WriteGlobalCommand>(); });
}
