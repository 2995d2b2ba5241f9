/*
 * Sends a sample file to one sample slot of the device's current bank. run strips
 * --parameters-only and --verify, turns KEY into a slot index with SampleKeyArgument::parse, and
 * reads the file with SampleFileTool. It builds a SampleWrite that sends everything or only the
 * parameters. DeviceCommand::run drives it, or VerifyOption::run with a verified write, and the
 * finish callback reports the key, index, mode, name and byte count.
 */
#include "cli/CliCommand.h"
#include "cli/DeviceCommand.h"
#include "cli/SampleFileTool.h"
#include "cli/SampleKeyArgument.h"
#include "cli/VerifyOption.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/VerifiedWrites.h"

namespace
{
// Transmits a sample file to one slot of the device's current bank.
class WriteSampleCommand : public CliCommand
{
public:
    juce::String getName() const override { return "write-sample"; }
    juce::String getSummary() const override { return "transmit a sample file to the device"; }
    juce::String getUsage() const override
    {
        return juce::String ("usage: plovara-cli [--device DEVICE] write-sample IN.plvr_sample KEY [--parameters-only] [--verify] [--json]\n\n"
                             "Transmits the sample's header, audio and parameters to one slot of the\n"
                             "device's current bank; with --parameters-only just its parameters. ")
             + SampleKeyArgument::description + ".\n" + VerifyOption::description;
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        const bool parametersOnly = arguments.contains ("--parameters-only");
        // Removed by hand, as VerifyOption::take does for its flag, so neither flag counts among
        // the two arguments.
        arguments.removeString ("--parameters-only");
        const bool verify = VerifyOption::take (arguments);

        if (arguments.size() != 2)
            return CliReport::usageError (context, *this, "write-sample takes a sample file and a KEY");

        const int index = SampleKeyArgument::parse (arguments[1]);
        // A negative index means the text names no sample.
        if (index < 0)
            return CliReport::usageError (context, *this, "'" + arguments[1] + "' names no sample");

        SampleData sample;
        if (const auto failure = SampleFileTool::readFile (DeviceCommand::resolve (arguments[0]), sample); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        // The flag picks the SampleWrite mode: everything sends header, audio and parameters.
        const auto mode = parametersOnly ? SampleWrite::parametersOnly : SampleWrite::everything;
        auto session = std::make_unique<SampleWrite> (sample, index, mode);
        // Captures sample, index and parametersOnly by reference; valid only while run has not
        // returned.
        const auto finish = [&]
        {
            DeviceCommand::Outcome outcome;
            outcome.facts->setProperty ("key", SampleKeyArgument::keyName (index));
            outcome.facts->setProperty ("index", index);
            outcome.facts->setProperty ("parametersOnly", parametersOnly);
            outcome.facts->setProperty ("name", sample.getName());
            // 0 when only the parameters go, as no audio is sent then.
            outcome.facts->setProperty ("pcmBytes", parametersOnly ? 0 : sample.getPcmByteCount());
            return outcome;
        };

        if (verify)
            return VerifyOption::run (context, *this, VerifiedWrites::ofSample (std::move (session), sample, VerifyOption::textOf()),
                                      finish);

        return DeviceCommand::run (context, *this, std::move (session), finish);
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<WriteSampleCommand>(); });
}
