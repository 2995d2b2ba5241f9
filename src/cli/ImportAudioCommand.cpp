/*
 * Imports a WAV or AIFF file into a fresh sample and writes it as a sample file. run takes the
 * optional --name, checks that the input exists, and runs the import job with progress and Ctrl+C
 * through importInto. A slot carrying the requested name is then handed to takeOverSlot together
 * with the imported sample, and the result is written to OUT. A failed or interrupted import
 * returns before the write.
 */
#include "audio/io/ThreadRunningSampleImporter.h"
#include "cli/JobCommandSupport.h"
#include "cli/SampleFileTool.h"
#include "data/SampleData.h"
#include "files/DataFileAccess.h"


namespace
{
// Imports a WAV or AIFF file into a sample file, converting its rate.
class ImportAudioCommand : public CliCommand
{
public:
    juce::String getName() const override { return "import-audio"; }
    juce::String getSummary() const override { return "import a WAV or AIFF file into a sample file"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli import-audio IN.(wav|aif|aiff) OUT.plvr_sample [--name NAME]\n\n"
               "Imports the audio of IN into a default sample (named INITSMPL unless NAME\n"
               "is given) and writes it to OUT. Audio at a rate the device does not play\n"
               "is converted to 48000 Hz; mono and stereo files only. Progress goes to\n"
               "standard error when that is a terminal. An interrupted import writes nothing.";
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        // Used as the sample's name unless --name gives another.
        juce::String name = SampleData::defaultName;

        // A false answer means --name came without a value; when the option is present with a
        // value, it is taken out of the arguments.
        if (! SampleFileTool::takeOption (arguments, "--name", name))
            return CliReport::usageError (context, *this, "--name needs a value");
        if (arguments.size() != 2)
            return CliReport::usageError (context, *this, "import-audio takes IN and OUT");

        const auto input = SampleFileTool::resolve (arguments[0]);
        const auto output = SampleFileTool::resolve (arguments[1]);

        // Checked before the job, so a missing input gets this key rather than whatever the
        // importer would report.
        if (! input.existsAsFile())
            return CliReport::failure (context, "Error_FileTargetFileNotExist");

        SampleData sample;
        const auto error = importInto (context, sample, input);
        if (error.isNotEmpty())
            return CliReport::failure (context, error);

        // The slot holds only the chosen name and is passed to takeOverSlot with the imported
        // sample before the write.
        SampleData slot;
        slot.setName (name);
        ThreadRunningSampleImporter::takeOverSlot (sample, slot, input);

        // Written as the whole file; a failure is reported by its key.
        const auto writeError = DataFileAccess::write (sample, output);
        if (writeError.isNotEmpty())
            return CliReport::failure (context, writeError);

        return SampleFileTool::reportWritten (context, output, sample);
    }

private:
    static juce::String importInto (CliContext& context, SampleData& sample, const juce::File& input)
    {
        // The sample stands alone, as in an otherwise empty bank.
        ThreadRunningSampleImporter job (sample, input, [] { return SampleDataFsConverter::bankSampleMemory; });
        // The cancel answer is not used: a cancelled job has not succeeded, so it is reported
        // through its status text below.
        JobCommandSupport::run (context, job);

        if (job.hasSucceeded())
            return {};

        const auto status = job.getStatusText();
        // A failed job with no status text is reported as an unsupported format.
        return status.isNotEmpty() ? status : juce::String ("Error_FileUnsupportedFormat");
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<ImportAudioCommand>(); });
}
