/*
 * Registers the import-folder command, which rebuilds a bank or a backup from a folder and writes
 * it to a file. run checks the two arguments and picks bank or backup from the output extension.
 * FolderImportJob then prepares, which can refuse the folder before any work is done, and a folder
 * whose kind differs from the one the extension asks for is refused too. The job runs on its
 * thread through JobCommandSupport::run, and its result is taken and written only after it
 * succeeded, so a failed or cancelled import never reaches OUT. The job's warnings are reported
 * together with the written file.
 */
#include "archive/FolderImportJob.h"
#include "cli/JobCommandSupport.h"
#include "cli/SampleFileTool.h"
#include "files/DataFileAccess.h"
#include "files/FileFormatManager.h"

#include <ostream>

namespace
{
// Makes a bank file, or a backup, from a folder that export-folder wrote.
class ImportFolderCommand : public CliCommand
{
public:
    juce::String getName() const override { return "import-folder"; }
    juce::String getSummary() const override { return "make a bank file or a backup from a folder that export-folder wrote"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli import-folder IN_DIR OUT.(plvr_bank|plvr_all)\n\n"
               "Rebuilds the bank (or, from a folder with global.json and the bank\n"
               "folders A to H, the backup) that IN_DIR describes and writes it to OUT.\n"
               "Files as the export wrote them give the bank back byte for byte; a WAV\n"
               "or MIDI file changed since is imported as an audio or MIDI file is. A\n"
               "file that is missing or cannot be read leaves its slot empty and is\n"
               "named in a warning. A bank.json (or global.json) that cannot be read or\n"
               "is of an unknown version is refused, and nothing is written.";
    }

    int run (CliContext& context) override
    {
        if (context.arguments.size() != 2)
            return CliReport::usageError (context, *this, "import-folder takes IN_DIR and OUT");

        const auto input = SampleFileTool::resolve (context.arguments[0]);
        const auto output = SampleFileTool::resolve (context.arguments[1]);
        // The extension decides the wanted kind: the all-data extension asks for a backup, the
        // bank extension for a bank, and any other extension is refused just below.
        const bool backupWanted = output.hasFileExtension (FileFormatManager::allDataExtension);

        if (! backupWanted && ! output.hasFileExtension (FileFormatManager::bankExtension))
            return CliReport::usageError (context, *this, "OUT must be a .plvr_bank or .plvr_all file");

        FolderImportJob job (input);

        // prepare reads the folder's description first, so a bank.json or global.json that cannot
        // be used stops the command here with the job's own message key, before any thread is
        // started.
        if (const auto problem = job.prepare(); problem.isProblem())
            return CliReport::failure (context, problem.key, problem.detail);

        // A backup folder cannot be written as a bank file, nor a bank folder as a backup; the
        // input path is given as the detail so the user sees which folder was of the wrong kind.
        if (job.isBackup() != backupWanted)
            return CliReport::failure (context, backupWanted ? "Error_FolderNotBackupFolder" : "Error_FolderNotBankFolder",
                                       input.getFullPathName());

        // A true result means the user interrupted and the job was told to cancel, so nothing is
        // written and the cancel report is returned instead.
        if (JobCommandSupport::run (context, job))
            return JobCommandSupport::cancelled (context);

        if (! job.hasSucceeded())
            return CliReport::failure (context, job.getStatusText());

        // write returns an empty text on success and the failure message otherwise, which is why
        // only a non-empty result is reported.
        if (const auto failure = write (job, output); failure.isNotEmpty())
            return CliReport::failure (context, failure);

        return JobCommandSupport::written (context, output, job.getWarnings());
    }

private:
    // Writes whichever result the job built, chosen by isBackup, so the take call always matches
    // what the job produced; it is reached only after hasSucceeded.
    static juce::String write (FolderImportJob& job, const juce::File& output)
    {
        if (job.isBackup())
            return DataFileAccess::write (*job.takeBackup(), output);

        return DataFileAccess::write (*job.takeBank(), output);
    }
};

// Constructed during static initialisation with a factory that makes a fresh command; the
// anonymous namespace lets every command file use the same name for its registration.
const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<ImportFolderCommand>(); });
}
