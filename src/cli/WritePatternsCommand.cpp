/*
 * Writes a pattern-set file to the device's current bank. The file is read into a SequenceSet and
 * a SequenceSetWrite session is built from it. BankTransferCommandSupport::run drives that
 * session, either directly or through VerifyOption::run with a verified write that compares
 * against the same set.
 */
#include "cli/BankTransferCommandSupport.h"
#include "cli/VerifyOption.h"
#include "data/SequenceData.h"
#include "device/sessions/PatternSetTransfer.h"
#include "device/sessions/PatternSetTransfer.h"
#include "device/sessions/VerifiedWrites.h"

namespace
{
// A pattern-set file to the device's current bank.
class WritePatternsCommand : public CliCommand
{
public:
    juce::String getName() const override { return "write-patterns"; }
    juce::String getSummary() const override { return "write a pattern-set file to the device"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli [--device DEVICE] write-patterns IN.plvr_seq [--verify] [--json]\n\n"
               "Writes the 16 patterns of the file to the device's current bank. Nothing\n"
               "is sent when they need more than the device's pattern memory.\n"
             + juce::String (VerifyOption::description);
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        // Taken before counting, so the flag may precede or follow the file.
        const bool verify = VerifyOption::take (arguments);

        if (arguments.size() != 1)
            return CliReport::usageError (context, *this, "write-patterns takes a pattern-set file");

        SequenceSet patterns;
        // Relative names are resolved by DeviceCommand::resolve; a read failure's key is reported
        // and nothing is sent.
        if (const auto failure = DeviceCommand::readFile (DeviceCommand::resolve (arguments[0]), patterns); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        auto session = std::make_unique<SequenceSetWrite> (patterns);
        const auto finish = [&]
        {
            DeviceCommand::Outcome outcome;
            // The reported count is the constant SequenceSet::numPatterns, not counted from the
            // file.
            outcome.facts->setProperty ("patterns", SequenceSet::numPatterns);
            return outcome;
        };

        if (verify)
            return VerifyOption::run (context, *this, VerifiedWrites::ofPatternSet (std::move (session), patterns, VerifyOption::textOf()),
                                      finish);

        return BankTransferCommandSupport::run (context, *this, std::move (session), finish);
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<WritePatternsCommand>(); });
}
