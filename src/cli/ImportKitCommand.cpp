/*
 * Registers the import-kit command, which imports the audio files of a folder into consecutive
 * slots of a new or existing bank and writes the bank to OUT. run removes the flags and options
 * from a copy of the arguments first, so that only IN_DIR and OUT are left to count. It then reads
 * the bank named by --into, lets KitImportJob prepare and run on its thread, and puts the job's
 * samples into the bank and writes it only when the job succeeded. report prints one line per
 * imported sample, or one JSON object with the samples and the skipped files.
 */
#include "archive/KitImportJob.h"
#include "cli/JobCommandSupport.h"
#include "cli/SampleFileTool.h"
#include "cli/SampleKeyArgument.h"
#include "data/SampleKeys.h"
#include "files/DataFileAccess.h"

#include <ostream>

namespace
{
// Makes the audio files of a folder samples on consecutive keys of a bank.
class ImportKitCommand : public CliCommand
{
public:
    juce::String getName() const override { return "import-kit"; }
    juce::String getSummary() const override { return "import a folder of audio files as samples on consecutive keys"; }
    juce::String getUsage() const override
    {
        return juce::String ("usage: plovara-cli import-kit IN_DIR OUT.plvr_bank [--from KEY] [--into BANK.plvr_bank]\n"
                             "                             [--mono] [--normalize]\n\n"
                             "Imports the WAV, AIFF, FLAC and Ogg Vorbis files of IN_DIR, in the natural\n"
                             "order of their names (\"kick 2\" before \"kick 10\"), into the slots from KEY\n"
                             "on (C3 when not given) of BANK (a new bank when not given) and writes the\n"
                             "bank to OUT. Each file is converted as an audio import is and named after\n"
                             "the file: upper case, 8 characters, unique in the bank. --mono mixes stereo\n"
                             "files down to one channel (half the memory), --normalize brings each to\n"
                             "full level. Files that cannot be read are skipped and named; when the\n"
                             "sounds do not all fit the bank's memory, nothing is imported. ")
             + SampleKeyArgument::description + ".";
    }

    int run (CliContext& context) override
    {
        // A copy, because takeFlag and takeOption remove what they find and the positional
        // arguments are what remains.
        auto arguments = context.arguments;
        // The default start key is the name of slot 0, parsed below exactly like a user's --from;
        // into stays empty without --into, which means a new, empty bank.
        juce::String from = SampleKeys::keyName (0), into;
        KitOptions options;
        // removeString drops every copy of the flag, so a flag may stand anywhere and repeating it
        // is harmless.
        options.mono = takeFlag (arguments, "--mono");
        options.normalize = takeFlag (arguments, "--normalize");

        // A false result from takeOption is reported as an option given without a value.
        if (! SampleFileTool::takeOption (arguments, "--from", from) || ! SampleFileTool::takeOption (arguments, "--into", into))
            return CliReport::usageError (context, *this, "--from and --into need a value");
        if (arguments.size() != 2)
            return CliReport::usageError (context, *this, "import-kit takes IN_DIR and OUT");

        // A negative result means the text is neither a known key name nor a slot number in range.
        options.firstSlot = SampleKeyArgument::parse (from);
        if (options.firstSlot < 0)
            return CliReport::usageError (context, *this, "unknown key '" + from + "'");

        const auto output = SampleFileTool::resolve (arguments[1]);
        BankData bank;

        // With --into the bank file is read before the job is made, so a bank that cannot be read
        // stops the command before any audio is touched, and the job is built against the bank's
        // current contents.
        if (into.isNotEmpty())
            if (const auto failure = SampleFileTool::readFile (SampleFileTool::resolve (into), bank); failure.isNotEmpty())
                return CliReport::failure (context, failure);

        KitImportJob job (SampleFileTool::resolve (arguments[0]), options, bank);

        if (const auto problem = job.prepare(); problem.isProblem())
            return CliReport::failure (context, problem.key, problem.detail);

        if (JobCommandSupport::run (context, job))
            return JobCommandSupport::cancelled (context);

        // The job's problem key and detail are reported as they are, for example when the sounds
        // do not all fit the bank's memory.
        if (! job.hasSucceeded())
            return CliReport::failure (context, job.getProblem().key, job.getProblem().detail);

        // The bank is changed only here, after success, so a failed or cancelled import leaves the
        // bank and OUT unchanged.
        job.putInto (bank);

        if (const auto failure = DataFileAccess::write (bank, output); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        // printWarnings is silent with --json; the skipped files then appear in the "skipped"
        // field that report adds.
        JobCommandSupport::printWarnings (context, job.getSkipped());
        return report (context, job, output);
    }

private:
    // Returns whether the flag was present and removes it, so that it is not counted as a
    // positional argument.
    static bool takeFlag (juce::StringArray& arguments, const juce::String& flag)
    {
        const bool present = arguments.contains (flag);
        arguments.removeString (flag);
        return present;
    }

    // The key of the i-th sample is the job's first slot plus i: with first slot 2, the third
    // sample (i = 2) is listed on slot 4.
    static int report (CliContext& context, const KitImportJob& job, const juce::File& output)
    {
        juce::Array<juce::var> samples;
        const auto& imported = job.getSamples();

        for (size_t i = 0; i < imported.size(); ++i)
        {
            juce::DynamicObject::Ptr sample (new juce::DynamicObject());
            sample->setProperty ("key", SampleKeys::keyName (job.getFirstSlot() + (int) i));
            sample->setProperty ("name", imported[i]->getName());
            sample->setProperty ("sourceFileName", imported[i]->getSourceFileName());
            samples.add (sample.get());

            // In text mode each line is printed as the sample is visited; JSON mode only collects
            // the entries and prints one object after the loop.
            if (! context.json)
                context.out << SampleKeys::keyName (job.getFirstSlot() + (int) i).toStdString() << " "
                            << imported[i]->getName().toStdString() << std::endl;
        }

        // The JSON result repeats the output path and carries the skipped files, because
        // printWarnings printed nothing in that mode.
        if (context.json)
        {
            juce::DynamicObject::Ptr object (new juce::DynamicObject());
            object->setProperty ("ok", true);
            object->setProperty ("output", output.getFullPathName());
            object->setProperty ("samples", samples);
            object->setProperty ("skipped", JobCommandSupport::warningsAsJson (job.getSkipped()));
            CliReport::printJson (context, object.get());
        }
        else
        {
            context.out << "wrote " << output.getFullPathName().toStdString() << std::endl;
        }
        return CliExit::success;
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<ImportKitCommand>(); });
}
