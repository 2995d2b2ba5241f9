/*
 * Registers the library command, which keeps an index of the banks, backups, samples, patterns and
 * audio files under chosen folders and answers questions from it. run takes the first argument as
 * the subcommand and hands the rest to one handler. Each handler opens the index itself through
 * openIndex, builds a JSON object of facts and a text form of the same answer, and passes both to
 * reportOk, which prints one or the other. The Exception and damaged database errors thrown below
 * are turned into failure reports in run. where reads the fingerprint from the named file itself
 * and only then asks the index.
 */
#include "app/Exception.h"
#include "cli/CliCommand.h"
#include "cli/Describe.h"
#include "cli/DeviceCommand.h"
#include "cli/InterruptCatcher.h"
#include "cli/LibraryPlace.h"
#include "cli/ProgressBar.h"
#include "cli/SampleKeyArgument.h"
#include "data/AllData.h"
#include "library/LibraryIndex.h"
#include "library/LibraryScanner.h"

#include <ostream>

namespace
{
// The library: folders to index, scans, and questions to the index.
class LibraryCommand : public CliCommand
{
public:
    juce::String getName() const override { return "library"; }
    juce::String getSummary() const override { return "index the banks, backups, samples, patterns and audio files of folders and search them"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli library add FOLDER | remove FOLDER | folders\n"
               "       plovara-cli library scan\n"
               "       plovara-cli library search TEXT [--kind sample|pattern|bank|audio] [--prefix]\n"
               "                  [--rate HZ] [--min-seconds S] [--max-seconds S] [--bank NAME] [--limit N]\n"
               "       plovara-cli library duplicates\n"
               "       plovara-cli library where PLACE...\n\n"
               "The library indexes every backup, bank file, sample file, pattern-set file\n"
               "and audio file in the folders it lists (and their subfolders): each bank,\n"
               "each sample with its key, format, parameters and a fingerprint of its\n"
               "audio, each pattern and each audio file. The index is the file\n"
               "Library.sqlite in the settings folder; the indexed files are only read.\n"
               "scan reads the files that are new or changed (size or time) and drops\n"
               "those that are gone; damaged files are listed as such. search finds\n"
               "names containing TEXT in any case, those starting with it first.\n"
               "duplicates lists the audio that stands in more than one place. where\n"
               "lists every place that holds the audio of PLACE: an audio or sample\n"
               "file, FILE:KEY for a sample of a bank file, FILE:B:KEY for one of bank\n"
               "B of a backup (" + juce::String (SampleKeyArgument::description) + ").\n"
               "Places are printed the same way; patterns as FILE:P1 ... FILE:P16.\n"
               "Every command takes --json.";
    }

    int run (CliContext& context) override
    {
        // Without a subcommand there is nothing to dispatch on.
        if (context.arguments.isEmpty())
            return CliReport::usageError (context, *this, "library needs a command");

        const auto action = context.arguments[0];
        // The subcommand is removed so that each handler sees only its own arguments.
        auto arguments = context.arguments;
        arguments.remove (0);

        // The try also covers the exception fingerprintAt throws when a place holds no sample,
        // which ends up as an ordinary failure report.
        try
        {
            if (action == "add" || action == "remove")  return changeFolders (context, action == "add", arguments);
            if (action == "folders")                    return listFolders (context, arguments);
            if (action == "scan")                       return scan (context, arguments);
            if (action == "search")                     return search (context, arguments);
            if (action == "duplicates")                 return duplicates (context, arguments);
            if (action == "where")                      return where (context, arguments);
            return CliReport::usageError (context, *this, "unknown library command " + action);
        }
        catch (const Exception& e)
        {
            // Only the message key of the exception is reported; CliReport turns it into text.
            return CliReport::failure (context, e.getMessageKey());
        }
        catch (const SqliteDatabase::DamagedDatabase&)
        {
            return CliReport::failure (context, "Error_LibraryDamaged");
        }
    }

private:
    // Opens the index at its default file; a rebuild notice goes to standard error, so the JSON on
    // standard output stays parseable.
    static std::unique_ptr<LibraryIndex> openIndex (CliContext& context)
    {
        auto index = std::make_unique<LibraryIndex> (LibraryIndex::defaultFile());
        if (index->wasRebuilt())
            context.err << CliReport::messageText ("Library_Rebuilt").toStdString() << std::endl;
        return index;
    }

    // Copies every fact into a new object after "ok": true; the text is printed as it is, so each
    // caller supplies its own trailing newlines.
    int reportOk (CliContext& context, const juce::DynamicObject::Ptr& facts, const juce::String& text)
    {
        if (context.json)
        {
            juce::DynamicObject::Ptr object (new juce::DynamicObject());
            object->setProperty ("ok", true);
            for (auto& property : facts->getProperties())
                object->setProperty (property.name, property.value);
            CliReport::printJson (context, juce::var (object.get()));
        }
        else
        {
            context.out << text.toStdString();
        }
        return CliExit::success;
    }

    //==============================================================================
    int changeFolders (CliContext& context, bool add, const juce::StringArray& arguments)
    {
        if (arguments.size() != 1)
            return CliReport::usageError (context, *this, "library add and remove take one FOLDER");

        const auto folder = DeviceCommand::resolve (arguments[0]);
        auto index = openIndex (context);

        // Only add requires the folder to exist; remove does not check, so a folder gone from disk
        // can still be taken off the list.
        if (add && ! folder.isDirectory())
            return CliReport::failure (context, "Error_LibraryFolderNotFound");

        // changed is false when the folder was listed already for add, or not listed for remove,
        // and the text below says which.
        const bool changed = add ? index->addFolder (folder) : index->removeFolder (folder);

        juce::DynamicObject::Ptr facts (new juce::DynamicObject());
        facts->setProperty ("folder", folder.getFullPathName());
        facts->setProperty ("changed", changed);
        // For example, adding a folder already listed prints "PATH was listed already", while a
        // new one gets the hint to run library scan.
        const auto text = folder.getFullPathName() + (changed ? (add ? " added" : " removed") : (add ? " was listed already" : " was not listed"))
                        + (add && changed ? "; run library scan to index it" : "") + "\n";
        return reportOk (context, facts, text);
    }

    int listFolders (CliContext& context, const juce::StringArray& arguments)
    {
        if (! arguments.isEmpty())
            return CliReport::usageError (context, *this, "library folders takes no arguments");

        const auto folders = openIndex (context)->getFolders();
        juce::DynamicObject::Ptr facts (new juce::DynamicObject());
        facts->setProperty ("folders", juce::var (folders));
        // The final newline is added only when there are folders, so an empty list prints nothing
        // at all.
        return reportOk (context, facts, folders.joinIntoString ("\n") + (folders.isEmpty() ? "" : "\n"));
    }

    //==============================================================================
    int scan (CliContext& context, const juce::StringArray& arguments)
    {
        if (! arguments.isEmpty())
            return CliReport::usageError (context, *this, "library scan takes no arguments");

        auto index = openIndex (context);
        LibraryScanner scanner (*index);
        // Interrupts are noted while the scan runs; the scanner watches the cancel flag that the
        // progress callback sets.
        InterruptCatcher interrupts;
        std::atomic<bool> cancel { false };
        LibraryScanner::Result result;
        {
            ProgressBar bar (context.err);
            // The callback gets the fraction done and the file being read; the bar shows only the
            // file's name, not its whole path.
            result = scanner.scan ([&] (double fraction, const juce::String& file)
            {
                // Overwritten with the current interrupt state on each call; since the catcher's
                // flag is not cleared during the scan, cancel stays set once an interrupt came.
                cancel = interrupts.wasInterrupted();
                bar.show (fraction, juce::File (file).getFileName());
            }, cancel);
        }

        // A cancelled scan is reported as a failure, without the counts.
        if (result.cancelled)
            return CliReport::failure (context, "Library_ScanCancelled");

        juce::DynamicObject::Ptr facts (new juce::DynamicObject());
        facts->setProperty ("read", result.filesRead);
        facts->setProperty ("unchanged", result.filesUnchanged);
        facts->setProperty ("removed", result.filesRemoved);
        facts->setProperty ("damaged", problems (result.damagedFiles));
        // Damaged files and folders that could not be read are listed apart, each with its path
        // and problem.
        facts->setProperty ("unreadableFolders", problems (result.unreadableFolders));

        juce::String text;
        text << result.filesRead << " read, " << result.filesUnchanged << " unchanged, " << result.filesRemoved << " removed\n";
        for (auto& [path, key] : result.damagedFiles)
            text << "damaged: " << path << ": " << CliReport::messageText (key) << "\n";
        for (auto& [path, key] : result.unreadableFolders)
            text << "not scanned: " << path << ": " << CliReport::messageText (key) << "\n";
        return reportOk (context, facts, text);
    }

    // Turns path and message key pairs into JSON objects that carry both the key and its message
    // text.
    static juce::var problems (const std::vector<std::pair<juce::String, juce::String>>& list)
    {
        juce::Array<juce::var> array;
        for (auto& [path, key] : list)
        {
            juce::DynamicObject::Ptr object (new juce::DynamicObject());
            object->setProperty ("path", path);
            object->setProperty ("error", key);
            object->setProperty ("message", CliReport::messageText (key));
            array.add (juce::var (object.get()));
        }
        return array;
    }

    //==============================================================================
    int search (CliContext& context, const juce::StringArray& arguments)
    {
        LibraryIndex::Query query;

        // Each option takes the next argument with ++i only when that value passes its check;
        // otherwise the option falls through to the usage error, so "--rate 44.1" is refused
        // because the value is not all digits.
        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& argument = arguments[i];
            // Guards the look at arguments[i + 1], so an option at the end of the list is refused
            // as incomplete.
            const bool hasValue = i + 1 < arguments.size();

            if (argument == "--prefix")
                query.prefixOnly = true;
            else if (argument == "--kind" && hasValue && LibraryItem::kindOfName (arguments[i + 1]) >= 0)
                query.kind = LibraryItem::kindOfName (arguments[++i]);
            else if (argument == "--rate" && hasValue && arguments[i + 1].containsOnly ("0123456789"))
                query.sampleRate = arguments[++i].getIntValue();
            else if (argument == "--min-seconds" && hasValue && isNumber (arguments[i + 1]))
                query.minSeconds = arguments[++i].getDoubleValue();
            else if (argument == "--max-seconds" && hasValue && isNumber (arguments[i + 1]))
                query.maxSeconds = arguments[++i].getDoubleValue();
            else if (argument == "--bank" && hasValue)
                query.bankName = arguments[++i];
            else if (argument == "--limit" && hasValue && arguments[i + 1].containsOnly ("0123456789"))
                query.limit = arguments[++i].getIntValue();
            else if (! argument.startsWith ("--") && query.text.isEmpty())
                query.text = argument;
            else
                return CliReport::usageError (context, *this, "library search: unknown or incomplete option " + argument);
        }

        const auto found = openIndex (context)->search (query);
        juce::DynamicObject::Ptr facts (new juce::DynamicObject());
        facts->setProperty ("items", itemsJson (found));
        return reportOk (context, facts, itemsText (found, "  "));
    }

    // Accepts digits and dots only, so a signed or exponent form, such as a negative number of
    // seconds, is refused as an option value.
    static bool isNumber (const juce::String& text)
    {
        return text.isNotEmpty() && text.containsOnly ("0123456789.");
    }

    int duplicates (CliContext& context, const juce::StringArray& arguments)
    {
        if (! arguments.isEmpty())
            return CliReport::usageError (context, *this, "library duplicates takes no arguments");

        juce::Array<juce::var> groups;
        juce::String text;

        // Each group holds the places of one piece of audio; the text heading takes its name from
        // the first entry.
        for (auto& group : openIndex (context)->findDuplicates())
        {
            groups.add (itemsJson (group));
            // A group of three places gives "NAME (3 places)" followed by three indented item
            // lines.
            text << group.front().item.name << " (" << (int) group.size() << " places)\n" << itemsText (group, "  ");
        }

        juce::DynamicObject::Ptr facts (new juce::DynamicObject());
        facts->setProperty ("groups", groups);
        return reportOk (context, facts, text);
    }

    int where (CliContext& context, const juce::StringArray& arguments)
    {
        if (arguments.isEmpty())
            return CliReport::usageError (context, *this, "library where needs a PLACE");

        // The index and the file reader are opened once and used for every place.
        auto index = openIndex (context);
        LibraryFileReader reader;
        juce::Array<juce::var> answers;
        juce::String text;

        for (auto& argument : arguments)
        {
            LibraryPlace::Parsed place;
            // A place that cannot be parsed ends the whole command; nothing is printed for earlier
            // places, since all output is made at the end.
            if (! LibraryPlace::parse (argument, place))
                return CliReport::usageError (context, *this, "library where: no such place " + argument);

            // The fingerprint comes from the file itself, so a place outside the indexed folders
            // is answered too.
            const auto fingerprint = fingerprintAt (reader, place);
            const auto found = index->findByFingerprint (fingerprint);

            juce::DynamicObject::Ptr answer (new juce::DynamicObject());
            answer->setProperty ("place", argument);
            // Group size 0 gives the hex digits with no separators between the bytes.
            answer->setProperty ("fingerprint", juce::String::toHexString (fingerprint.getData(), (int) fingerprint.getSize(), 0));
            answer->setProperty ("items", itemsJson (found));
            answers.add (juce::var (answer.get()));
            text << argument << ": " << (int) found.size() << " places\n" << itemsText (found, "  ");
        }

        juce::DynamicObject::Ptr facts (new juce::DynamicObject());
        facts->setProperty ("places", answers);
        return reportOk (context, facts, text);
    }

    // The fingerprint of the sample or audio file at a place, read from the
    // file itself, so that places outside the library are answered too.
    static juce::MemoryBlock fingerprintAt (LibraryFileReader& reader, const LibraryPlace::Parsed& place)
    {
        // kindOf decides how the file is read; read lists every item the file holds.
        for (auto& item : reader.read (place.file, reader.kindOf (place.file)))
        {
            const bool hasAudio = item.kind == LibraryItem::Kind::sample || item.kind == LibraryItem::Kind::audio;
            // The first item carrying audio whose bank and slot equal those of the place wins;
            // banks and patterns are passed over.
            if (hasAudio && item.bank == place.bank && item.slot == place.slot)
                return item.fingerprint;
        }

        // Reached when no item matched; run turns this into a failure report.
        throw Exception ("Error_LibraryNoSample");
    }

    //==============================================================================
    static juce::var itemsJson (const std::vector<LibraryIndex::Found>& found)
    {
        // Keeps the order the index gave.
        juce::Array<juce::var> array;
        for (auto& f : found)
            array.add (itemJson (f));
        return array;
    }

    // Common fields first, then those of the item's kind; the fingerprint is added only when the
    // item has one.
    static juce::var itemJson (const LibraryIndex::Found& found)
    {
        const auto& item = found.item;
        juce::DynamicObject::Ptr object (new juce::DynamicObject());
        object->setProperty ("kind", LibraryItem::kindName (item.kind));
        object->setProperty ("name", item.name);
        object->setProperty ("place", LibraryPlace::describe (found.path, item));
        object->setProperty ("path", found.path);

        // Bank and slot appear only for items that have them, the bank as its letter.
        if (item.bank != LibraryItem::noBank)
            object->setProperty ("bank", BankSet::letterOf (item.bank));
        if (found.bankName.isNotEmpty())
            object->setProperty ("bankName", found.bankName);
        if (item.slot != LibraryItem::noSlot)
            object->setProperty ("slot", item.slot);

        switch (item.kind)
        {
            case LibraryItem::Kind::bank:
                object->setProperty ("tempo", item.tempo);
                break;
            case LibraryItem::Kind::pattern:
                object->setProperty ("length", item.length);
                object->setProperty ("notes", item.notes);
                break;
            case LibraryItem::Kind::sample:
            case LibraryItem::Kind::audio:
                object->setProperty ("sampleRate", item.sampleRate);
                object->setProperty ("channels", item.channels);
                object->setProperty ("frames", item.frames);
                object->setProperty ("seconds", item.getSeconds());
                // Only samples have stored parameters; they are rebuilt from the index's text and
                // described as the other commands describe them.
                if (item.kind == LibraryItem::Kind::sample)
                    object->setProperty ("parameters", Describe::sampleParameters (parametersOf (item)).get());
                break;
        }

        if (! item.fingerprint.isEmpty())
            object->setProperty ("fingerprint", juce::String::toHexString (item.fingerprint.getData(), (int) item.fingerprint.getSize(), 0));

        return juce::var (object.get());
    }

    // Splits the stored comma list into numbers; missing values stay 0 and extra ones are ignored,
    // so "12,5" gives 12 and 5 for the first two parameters and 0 for the rest.
    static SampleData::Parameters parametersOf (const LibraryItem& item)
    {
        juce::StringArray values;
        values.addTokens (item.parameters, ",", {});
        SampleData::Parameters parameters {};
        for (int i = 0; i < SampleData::numParameters && i < values.size(); ++i)
            parameters[(size_t) i] = values[i].getIntValue();
        return parameters;
    }

    // One line per item with the given indent: kind, name, details of the kind, the bank name when
    // there is one, then the place.
    static juce::String itemsText (const std::vector<LibraryIndex::Found>& found, const juce::String& indent)
    {
        juce::String text;

        for (auto& f : found)
        {
            const auto& item = f.item;
            // paddedRight only lengthens, so a kind over 8 or a name over 9 characters is not cut
            // and shifts that line's columns.
            text << indent << LibraryItem::kindName (item.kind).paddedRight (' ', 8) << item.name.paddedRight (' ', 9) << "  ";

            switch (item.kind)
            {
                case LibraryItem::Kind::bank:
                    // The tempo is kept in tenths of a beat per minute: 1205 prints as "120.5
                    // BPM".
                    text << juce::String (item.tempo / 10.0, 1) << " BPM";
                    break;
                case LibraryItem::Kind::pattern:
                    text << item.length << " measures, " << item.notes << " notes";
                    break;
                case LibraryItem::Kind::sample:
                case LibraryItem::Kind::audio:
                    // 1 channel prints "mono", 2 "stereo", any other count as "N ch".
                    text << item.sampleRate << " Hz " << (item.channels == 1 ? "mono" : item.channels == 2 ? "stereo" : juce::String (item.channels) + " ch")
                         << " " << juce::String (item.getSeconds(), 2) << " s";
                    break;
            }

            // Items inside a bank get "in NAME"; bank items themselves do not.
            if (f.bankName.isNotEmpty() && item.kind != LibraryItem::Kind::bank)
                text << "  in " << f.bankName;
            text << "  " << LibraryPlace::describe (f.path, item) << "\n";
        }

        return text;
    }
};

// Constructed during static initialisation with a factory that makes a fresh command; the
// anonymous namespace lets every command file use the same name.
const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<LibraryCommand>(); });
}
