/*
 * Registers the smf-export command. It parses options, resolves the pattern-set and MIDI paths
 * against the working directory, and reads the set. It then picks one pattern and exports it with
 * the two chosen channels. Before exporting, it prints a notice on standard error when the
 * recorded length exceeds the set length. After exporting, it reports the written file's size
 * either as JSON or as one line of text.
 */
#include "app/Exception.h"
#include "cli/CliCommand.h"
#include "cli/SmfCommandSupport.h"
#include "data/SequenceData.h"
#include "data/smf/SequenceDataExporter.h"

#include <ostream>

namespace
{
// Exports one pattern of a pattern set file as a Standard MIDI File.
class SmfExportCommand : public CliCommand
{
public:
    juce::String getName() const override { return "smf-export"; }
    juce::String getSummary() const override { return "export a pattern of a pattern set file as a Standard MIDI File"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli smf-export SET.plvr_seq --pattern N SONG.mid [--channels G,K] [--json]\n\n"
               "Writes pattern N (1 to 16) of the pattern set file SET as the format-0\n"
               "Standard MIDI File SONG.mid, replacing it if it exists. G and K are the\n"
               "global and keyboard MIDI channels (1 to 16, default 1,2): part 0 plays\n"
               "on G, part 1 on K, whose program is the keyboard-mode sample (0 when the\n"
               "pattern names none). Every recorded measure is exported, also when the\n"
               "pattern's length is set shorter; a notice on standard error (and as\n"
               "\"notice\" with --json) says so.";
    }

    int run (CliContext& context) override
    {
        SmfCommandSupport::Options options;

        // options.parse returns a problem text for a usage error; empty means files, pattern and
        // channels are set.
        if (const auto problem = options.parse (context.arguments); problem.isNotEmpty())
            return CliReport::usageError (context, *this, problem);

        // Both paths are taken relative to the working directory, so absolute paths pass through
        // unchanged.
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        const auto setFile = cwd.getChildFile (options.files[0]);
        const auto smfFile = cwd.getChildFile (options.files[1]);

        // A missing set file is reported with its own message key before any read is tried.
        if (! setFile.existsAsFile())
            return CliReport::failure (context, "Error_FileTargetFileNotExist");

        SequenceSet set;

        try
        {
            // Read failures arrive as the program's Exception and become a failure report with its
            // message key.
            SmfCommandSupport::readPatternSet (setFile, set);
        }
        catch (const Exception& e)
        {
            return CliReport::failure (context, e.getMessageKey());
        }

        // patternIndex counts from 0, so pattern N of the usage is index N-1; the text report adds
        // 1 back.
        const auto& pattern = *set.getPattern (options.patternIndex);
        // Decided before the export, because the notice goes out first and is also needed for the
        // JSON report.
        const bool notice = SequenceDataExporter::needsRecordedLengthNotice (pattern);

        if (notice)
            printNotice (context);

        SequenceDataExporter exporter;

        // Part 0 plays on the global channel and part 1 on the keyboard channel. On failure the
        // exporter's own message key is reported.
        if (! exporter.exportSmf (pattern, smfFile, options.part0Channel, options.part1Channel))
            return CliReport::failure (context, exporter.getResultMessageKey());

        report (context, pattern, options, smfFile, notice);
        return CliExit::success;
    }

private:
    static void printNotice (CliContext& context)
    {
        const auto& key = SequenceDataExporter::recordedLengthNoticeKey;
        // Two lines are printed: the notice text, then the text of the key with "_Detail1"
        // appended, indented under it.
        context.err << "notice: " << CliReport::messageText (key).toStdString() << "\n"
                    << "        " << CliReport::messageText (key + "_Detail1").toStdString() << std::endl;
    }

    static void report (CliContext& context, const SequenceData& pattern, const SmfCommandSupport::Options& options,
                        const juce::File& smfFile, bool notice)
    {
        // The size is read after the export has written the file, so it is the size of the new
        // file.
        const auto size = smfFile.getSize();

        if (context.json)
        {
            auto description = SmfCommandSupport::describePattern (pattern, options.patternIndex);
            description->setProperty ("smfSize", size);
            if (notice)
                description->setProperty ("notice", SequenceDataExporter::recordedLengthNoticeKey);
            CliReport::printJson (context, description.get());
            return;
        }

        // options.files[1] is printed as given on the command line, not as the resolved full path.
        context.out << "Exported pattern " << options.patternIndex + 1 << " (\"" << pattern.getName() << "\", "
                    << pattern.getRecordedLength() << " recorded measure(s)) to " << options.files[1] << ": "
                    << size << " bytes" << std::endl;
    }
};

// A namespace-scope object, so its factory is handed to CliRegistration during static
// initialization.
const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<SmfExportCommand>(); });
}
