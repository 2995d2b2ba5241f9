#pragma once

#include "cli/DeviceCommand.h"
#include "compare/DifferenceText.h"

class VerifiedWrite;

// The --verify option of every command that writes to the device: what was
// written is received back and compared with what was sent.
namespace VerifyOption
{
    // For the usage texts.
    inline const char* const description =
        "--verify receives what was written back from the device and compares it;\n"
        "a difference fails the command (Error_VerifyFoundDifferences, exit status 1)\n"
        "and every difference is listed (\"differences\" with --json).";

    // Takes "--verify" out of the arguments; true when it was there.
    bool take (juce::StringArray& arguments);

    // The English words of the differences.
    DifferenceText::TextOf textOf();

    // Runs the verified write; a cancel fails it, as it does a bank
    // transfer. Its outcome says "verified": true.
    int run (CliContext& context, const CliCommand& command, std::unique_ptr<VerifiedWrite> session,
             const DeviceCommand::Finish& finish);
}
