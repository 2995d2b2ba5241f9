/*
 * Imports a Standard MIDI File into one pattern of a pattern set file and writes the whole set
 * back. run parses the options and reads the set when its file exists, using a default SequenceSet
 * otherwise. SequenceDataImporter fills a copy of the chosen pattern, and that copy goes back into
 * the set only when the import did not fail, so a failed import writes nothing. report then prints
 * one line or the JSON description, with a notice on standard error when the importer had to cut
 * the file. Thrown exceptions carry a message key that becomes the failure.
 */
#include "app/Exception.h"
#include "cli/CliCommand.h"
#include "cli/SmfCommandSupport.h"
#include "data/SequenceData.h"
#include "data/smf/SequenceDataImporter.h"
#include "files/DataFileAccess.h"

#include <ostream>

namespace
{
// Imports a Standard MIDI File into one pattern of a pattern set file.
class SmfImportCommand : public CliCommand
{
public:
    juce::String getName() const override { return "smf-import"; }
    juce::String getSummary() const override { return "import a Standard MIDI File into a pattern of a pattern set file"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli smf-import SONG.mid SET.plvr_seq --pattern N [--channels G,K] [--json]\n\n"
               "Imports SONG.mid (format 0 or 1) into pattern N (1 to 16) of the pattern\n"
               "set file SET, which is created with 16 initial patterns when it does not\n"
               "exist. G and K are the global and keyboard MIDI channels (1 to 16,\n"
               "default 1,2): notes on G become part 0, notes on K part 1. A program\n"
               "change on K of 0 to 35 sets the keyboard-mode sample; otherwise the\n"
               "pattern keeps its own. A file too large for a pattern is imported as\n"
               "far as it fits, which is reported on standard error (and as \"cut\"\n"
               "with --json).";
    }

    int run (CliContext& context) override
    {
        SmfCommandSupport::Options options;

        // parse fills the two file names, the zero-based pattern index and the two channels; a
        // non-empty result is the text of the usage error.
        if (const auto problem = options.parse (context.arguments); problem.isNotEmpty())
            return CliReport::usageError (context, *this, problem);

        const auto cwd = juce::File::getCurrentWorkingDirectory();
        // Relative names are taken from the working directory; getChildFile keeps an absolute name
        // as it is.
        const auto smfFile = cwd.getChildFile (options.files[0]);
        const auto setFile = cwd.getChildFile (options.files[1]);

        if (! smfFile.existsAsFile())
            return CliReport::failure (context, "Error_FileTargetFileNotExist");

        try
        {
            SequenceSet set;
            // A missing set file is no error: the default set is filled and written as the new
            // file.
            if (setFile.exists())
                SmfCommandSupport::readPatternSet (setFile, set);

            // The import works on a copy that starts from the pattern's current contents, so
            // settings the MIDI file does not set, such as its sample, stay.
            SequenceData imported (*set.getPattern (options.patternIndex));
            SequenceDataImporter importer;

            // Of the importer's results only failed stops the command; a cut import goes on and
            // leaves a notice key.
            if (importer.importSmf (smfFile, imported, options.part0Channel, options.part1Channel) == SequenceDataImporter::failed)
                return CliReport::failure (context, importer.getResultMessageKey());

            set.getPattern (options.patternIndex)->copyFrom (imported);

            if (const auto failure = DataFileAccess::write (set, setFile); failure.isNotEmpty())
                return CliReport::failure (context, failure);

            report (context, imported, options, importer.getNoticeMessageKey());
            return CliExit::success;
        }
        catch (const Exception& e)
        {
            return CliReport::failure (context, e.getMessageKey());
        }
    }

private:
    static void report (CliContext& context, const SequenceData& pattern, const SmfCommandSupport::Options& options,
                        const juce::String& noticeKey)
    {
        // Any notice key counts as a cut.
        const bool cut = noticeKey.isNotEmpty();

        if (cut)
            context.err << "notice: " << CliReport::messageText (noticeKey).toStdString() << std::endl;

        if (context.json)
        {
            auto description = SmfCommandSupport::describePattern (pattern, options.patternIndex);
            description->setProperty ("cut", cut);
            if (cut)
                description->setProperty ("notice", noticeKey);
            CliReport::printJson (context, description.get());
            return;
        }

        context.out << "Imported " << options.files[0] << " into pattern " << options.patternIndex + 1
                    << " of " << options.files[1] << ": \"" << pattern.getName() << "\", "
                    << pattern.getRecordedLength() << " recorded measure(s), " << pattern.getSize() << " bytes"
                    << (cut ? " (cut at the size limit)" : "") << std::endl;
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<SmfImportCommand>(); });
}
