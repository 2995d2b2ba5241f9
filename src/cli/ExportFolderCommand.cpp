/*
 * Writes a bank file or a bank memory backup as a folder. run picks the kind from the input's
 * extension, reads the data and builds a FolderExportJob for a backup or for a single bank.
 * writeFolder then checks the target, runs the job with progress and Ctrl+C, and reports a
 * refusal, a cancel, a problem or the written folder with its warnings. --force may appear
 * anywhere among the arguments.
 */
#include "archive/FolderExportJob.h"
#include "cli/JobCommandSupport.h"
#include "cli/SampleFileTool.h"
#include "data/AllData.h"
#include "files/FileFormatManager.h"

#include <ostream>

namespace
{
// Writes a bank file, or a backup, as a folder of WAV and MIDI files with
// descriptions in JSON.
class ExportFolderCommand : public CliCommand
{
public:
    juce::String getName() const override { return "export-folder"; }
    juce::String getSummary() const override { return "write a bank file or a backup as a folder of WAV, MIDI and JSON files"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli export-folder IN.(plvr_bank|plvr_all) OUT_DIR [--force]\n\n"
               "Writes the bank IN into the folder OUT_DIR: a 16-bit WAV file per sample\n"
               "with audio (\"01 C3 KICK.wav\"), a MIDI file per pattern with notes\n"
               "(\"P01 BEAT.mid\") and bank.json with everything else. A backup becomes\n"
               "the bank folders A to H and global.json. import-folder makes the same\n"
               "file again from the folder, byte for byte. An existing OUT_DIR is\n"
               "refused; with --force the files of the export replace those of their\n"
               "names in it and nothing else there is touched. Progress goes to standard\n"
               "error when that is a terminal; Ctrl+C cancels and leaves OUT_DIR as it was.";
    }

    int run (CliContext& context) override
    {
        auto arguments = context.arguments;
        // The flag is removed before the count, so "IN OUT --force" and "--force IN OUT" both
        // leave exactly two arguments.
        const bool force = arguments.contains ("--force");
        arguments.removeString ("--force");

        if (arguments.size() != 2)
            return CliReport::usageError (context, *this, "export-folder takes IN and OUT_DIR");

        const auto input = SampleFileTool::resolve (arguments[0]);
        const auto output = SampleFileTool::resolve (arguments[1]);

        // A backup is recognised by its extension alone; the file's content is checked only when
        // it is read.
        if (input.hasFileExtension (FileFormatManager::allDataExtension))
        {
            AllData backup;
            if (const auto failure = SampleFileTool::readFile (input, backup); failure.isNotEmpty())
                return CliReport::failure (context, failure);

            FolderExportJob job (backup, output, force);
            return writeFolder (context, job, output);
        }

        // Anything that is neither a backup nor a bank is refused as a usage error before any file
        // is opened.
        if (! input.hasFileExtension (FileFormatManager::bankExtension))
            return CliReport::usageError (context, *this, "IN must be a .plvr_bank or .plvr_all file");

        BankData bank;
        if (const auto failure = SampleFileTool::readFile (input, bank); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        // A bank file holds no global data: its patterns play on channels 1 and 2.
        FolderExportJob job (bank, 0, 1, output, force);
        return writeFolder (context, job, output);
    }

private:
    static int writeFolder (CliContext& context, FolderExportJob& job, const juce::File& output)
    {
        // The target is checked before the job runs, so a refused OUT_DIR is reported with its
        // full path and nothing is written.
        if (const auto refused = job.checkTarget(); refused.isNotEmpty())
            return CliReport::failure (context, refused, output.getFullPathName());

        // A true answer means the user cancelled, which is reported as such whatever the job
        // managed before.
        if (JobCommandSupport::run (context, job))
            return JobCommandSupport::cancelled (context);

        // A job that was not cancelled but did not succeed reports its problem's key with its
        // detail.
        if (! job.hasSucceeded())
            return CliReport::failure (context, job.getProblem().key, job.getProblem().detail);

        return JobCommandSupport::written (context, output, job.getWarnings());
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<ExportFolderCommand>(); });
}
