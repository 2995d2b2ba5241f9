/*
 * Registers the insert command, which reads a bank file, puts into it either a sample file on one
 * key or a pattern set file in place of all its patterns, and writes it back to the same file.
 * BankSlotTool::parse decides from the arguments which of the two is wanted and where.
 * insertSample and insertPatterns each chain checks and return the first failure text, or an empty
 * text when every step passed. The bank is written only when that text is empty, so any failure
 * leaves BANK on disk as it was.
 */
#include "cli/BankSlotTool.h"
#include "data/BankData.h"
#include "files/DataFileAccess.h"

namespace
{
// Puts a sample file into a slot of a bank file, or a pattern set file in
// place of its patterns, as the editor's Open Sample and Open Pattern Set
// File commands do.
class InsertCommand : public CliCommand
{
public:
    juce::String getName() const override { return "insert"; }
    juce::String getSummary() const override { return "put a sample file or a pattern set file into a bank file"; }
    juce::String getUsage() const override
    {
        return BankSlotTool::argumentsText ("insert", "IN")
               + "Reads IN and puts the sample on KEY (C3 to B5, sharps as C#4, or 0 to\n"
                 "35) of the bank file BANK, or all 16 patterns of IN in place of the\n"
                 "bank's patterns, then writes BANK back. As in the editor, no sample is\n"
                 "loaded into a bank whose sample memory is already over budget. BANK\n"
                 "is replaced only when everything succeeded.";
    }

    int run (CliContext& context) override
    {
        BankSlotTool::Target target;

        // A non-empty text from parse is the reason the arguments were refused and is shown with
        // the usage.
        if (const auto problem = BankSlotTool::parse (context.arguments, target); problem.isNotEmpty())
            return CliReport::usageError (context, *this, problem);

        BankData bank;

        // The bank is read first because the sample memory checks below weigh the new sample
        // against what the bank already holds.
        if (const auto failure = BankSlotTool::readBank (target.bankFile, bank); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        // target.patterns chooses the pattern path; sampleIndex is used only for a sample.
        const auto failure = target.patterns ? insertPatterns (bank, target.partFile)
                                             : insertSample (bank, target.sampleIndex, target.partFile);

        if (failure.isNotEmpty())
            return CliReport::failure (context, failure);

        // The bank goes back to the same path it was read from, and only after the insert step
        // returned no failure.
        if (const auto writeFailure = DataFileAccess::write (bank, target.bankFile); writeFailure.isNotEmpty())
            return CliReport::failure (context, writeFailure);

        return BankSlotTool::reportDone (context, "inserted", target, bank);
    }

private:
    // Each step runs only when the ones before it succeeded.
    static juce::String insertSample (BankData& bank, int sampleIndex, const juce::File& file)
    {
        // The sample is read into a local copy so the bank stays untouched until every check has
        // passed.
        SampleData sample;
        auto failure = DataFileAccess::checkExists (file);

        if (failure.isEmpty())
            failure = DataFileAccess::checkSampleMemoryToLoad (bank);
        if (failure.isEmpty())
            failure = DataFileAccess::read (sample, file);
        if (failure.isEmpty())
            failure = DataFileAccess::checkSampleFits (bank, sampleIndex, sample);
        if (failure.isEmpty())
            bank.getSample (sampleIndex).copyFrom (sample);

        return failure;
    }

    // The same chain as for a sample, without a memory check before reading, since patterns are
    // checked only for their own fit.
    static juce::String insertPatterns (BankData& bank, const juce::File& file)
    {
        SequenceSet patterns;
        auto failure = DataFileAccess::checkExists (file);

        if (failure.isEmpty())
            failure = DataFileAccess::read (patterns, file);
        if (failure.isEmpty())
            failure = DataFileAccess::checkPatternSetFits (patterns);
        // All patterns of the bank are replaced at once by the set read from the file.
        if (failure.isEmpty())
            bank.getSequenceSet().copyFrom (patterns);

        return failure;
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<InsertCommand>(); });
}
