/*
 * Compares two operands of the same kind and exits as the system's diff does. Each argument is
 * parsed into an Operand: a device name sets fromDevice and a bank number, and a file is classed
 * by the id of its first chunk. After the kinds are checked, run dispatches on the kind. Samples,
 * pattern sets and global data are read from files and compared directly. Banks and backups may
 * also be received from the device through DeviceCommand::runSession, with a cancelled or
 * incomplete receive counting as a failure. The resulting Comparison is printed as text or JSON,
 * and its emptiness decides the exit status.
 */
#include "app/Exception.h"
#include "cli/BankTransferCommandSupport.h"
#include "cli/Describe.h"
#include "cli/DeviceCommand.h"
#include "cli/VerifyOption.h"
#include "compare/BackupFileReader.h"
#include "compare/DataComparer.h"
#include "compare/DifferenceText.h"
#include "data/AllData.h"
#include "data/Chunk.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/MultiBankReceive.h"
#include "resources/StringTable.h"

#include <ostream>

namespace
{
// Exit statuses of diff, as those of the system's diff.
namespace DiffExit
{
    // Used when both sides load and compare without trouble and no difference is found.
    constexpr int equal = 0;
    constexpr int different = 1;
    // Returned for usage errors, unreadable files and failed or cancelled receives alike.
    constexpr int trouble = 2;
}

// One side of the comparison: a file of the program, or the device.
struct Operand
{
    // unknown stands for a file whose first chunk matches no known id, or for a device name with a
    // bank part that cannot be parsed.
    enum class Kind { unknown, bank, backup, sample, patternSet, global };

    Kind kind = Kind::unknown;
    bool fromDevice = false;
    // Stays at currentBank for "device" with no bank part, and for every file operand.
    int bankNumber = BankTransferSession::currentBank;
    juce::File file;
};

// Only used to word the usage error when the two kinds differ.
const char* kindName (Operand::Kind kind)
{
    switch (kind)
    {
        case Operand::Kind::bank:       return "bank";
        case Operand::Kind::backup:     return "bank memory backup";
        case Operand::Kind::sample:     return "sample";
        case Operand::Kind::patternSet: return "pattern set";
        case Operand::Kind::global:     return "global data";
        case Operand::Kind::unknown:    break;
    }
    return "file of no known kind";
}

// Compares two files of the program, or a file with the device.
class DiffCommand : public CliCommand
{
public:
    juce::String getName() const override { return "diff"; }
    juce::String getSummary() const override { return "compare two files of the program, or a file with the device"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli [--device DEVICE] diff A B [--json]\n\n"
               "Compares A with B item by item. Both are files of the program of the same\n"
               "kind (banks, bank memory backups, samples, pattern sets or global data),\n"
               "or one of them is the device: device (its current bank), device:A to\n"
               "device:H (one of its banks) or device:all (all of it, to compare with a\n"
               "backup). The device is only read. Banks are compared by their parameters,\n"
               "their samples (a sample found on another key is reported as moved), their\n"
               "patterns and their effect; parameters are named and shown as the editor\n"
               "shows them. Prints one line per difference, grouped by bank and item;\n"
               "--json prints {\"equal\":...,\"differences\":[...]} with every field.\n"
               "Exit status: 0 when A and B are equal, 1 when they differ, 2 on an error.";
    }

    int run (CliContext& context) override
    {
        if (context.arguments.size() != 2)
            return CliReport::usageError (context, *this, "diff takes two files, or a file and the device");

        Operand a, b;
        if (const auto failure = parseOperand (context.arguments[0], a); failure.isNotEmpty())
            return failureOf (context, failure);
        if (const auto failure = parseOperand (context.arguments[1], b); failure.isNotEmpty())
            return failureOf (context, failure);

        // A device operand left unknown had a bank part that was neither "all" nor a bank letter,
        // so it gets its own message instead of the kind mismatch.
        for (auto* operand : { &a, &b })
            if (operand->fromDevice && operand->kind == Operand::Kind::unknown)
                return CliReport::usageError (context, *this, "the device is device, device:A to device:H or device:all");

        // Two unknown operands are refused as well, because a.kind is checked on its own first.
        if (a.kind == Operand::Kind::unknown || a.kind != b.kind)
            return CliReport::usageError (context, *this, juce::String ("cannot compare a ") + kindName (a.kind)
                                                            + " with a " + kindName (b.kind));

        // --device is only checked when one side reads the device, so comparing two files works
        // whatever --device says.
        if ((a.fromDevice || b.fromDevice) && ! DeviceCommand::isKnownDevice (context))
            return CliReport::usageError (context, *this, "unknown device '" + context.device + "'");

        Comparison comparison;
        DeviceCommand::Failure failure;

        switch (a.kind)
        {
            case Operand::Kind::backup:     failure = compareBackups (context, a, b, comparison); break;
            case Operand::Kind::bank:       failure = compareBanks (context, a, b, comparison); break;
            case Operand::Kind::sample:     failure = compareFiles<SampleData> (a, b, comparison); break;
            case Operand::Kind::patternSet: failure = compareFiles<SequenceSet> (a, b, comparison); break;
            case Operand::Kind::global:     failure = compareFiles<GlobalData> (a, b, comparison); break;
            case Operand::Kind::unknown:    break;
        }

        // A failure on either side stops the diff before anything is printed.
        if (failure.failed())
            return DeviceCommand::reportFailure (context, failure, DiffExit::trouble);

        report (context, comparison);
        return comparison.isEmpty() ? DiffExit::equal : DiffExit::different;
    }

private:
    // Wraps a file-opening key from parseOperand into a Failure reported with exit status 2.
    static int failureOf (CliContext& context, const juce::String& key)
    {
        return DeviceCommand::reportFailure (context, { key }, DiffExit::trouble);
    }

    // "device", "device:A" to "device:H" and "device:all" name the device;
    // anything else a file, whose first chunk tells its kind.
    static juce::String parseOperand (const juce::String& text, Operand& operand)
    {
        const juce::String devicePrefix ("device:");

        // The whole word "device" and the "device:" prefix are matched, the prefix in any case.
        // For "device", the text after a colon is empty, so it becomes the current bank, and so
        // does a bare "device:".
        if (text == "device" || text.startsWithIgnoreCase (devicePrefix))
        {
            const auto bank = text.fromFirstOccurrenceOf (":", false, false);
            operand.fromDevice = true;

            if (bank.equalsIgnoreCase ("all"))
                operand.kind = Operand::Kind::backup;
            else if (bank.isEmpty())
                operand.kind = Operand::Kind::bank;
            else if ((operand.bankNumber = BankTransferCommandSupport::parseBank (bank)) != BankTransferCommandSupport::noBank)
                operand.kind = Operand::Kind::bank;

            return {};
        }

        // Relative paths are taken against the working directory.
        operand.file = DeviceCommand::resolve (text);

        if (! operand.file.existsAsFile())
            return "Error_FileTargetFileNotExist";

        juce::FileInputStream stream (operand.file);
        if (! stream.openedOk())
            return "Error_FileFailedToOpen";

        // Every known root chunk id is paired with the kind it marks.
        const std::pair<const juce::String*, Operand::Kind> kinds[] = {
            { &BankData::chunkId, Operand::Kind::bank },       { &AllData::chunkId, Operand::Kind::backup },
            { &SampleData::chunkId, Operand::Kind::sample },   { &SequenceSet::chunkId, Operand::Kind::patternSet },
            { &GlobalData::chunkId, Operand::Kind::global },
        };

        // The loop does not stop at a match, so if several ids matched, the last one in the table
        // would set the kind; if none match, the kind stays unknown.
        for (auto& [chunkId, kind] : kinds)
            if (Chunk::peekId (stream, *chunkId))
                operand.kind = kind;

        return {};
    }

    template <typename Root>
    DeviceCommand::Failure compareFiles (const Operand& a, const Operand& b, Comparison& comparison) const
    {
        Root rootA, rootB;

        // A read failure on A returns before B is read, so only the first failing key is reported.
        for (auto [operand, root] : { std::pair (&a, &rootA), std::pair (&b, &rootB) })
            if (const auto failure = DeviceCommand::readFile (operand->file, *root); failure.isNotEmpty())
                return { failure };

        compare (rootA, rootB, comparison);
        return {};
    }

    void compare (const SampleData& a, const SampleData& b, Comparison& out) const
    {
        // A standalone sample has no bank or index, so its place carries only A's name.
        const ItemPlace place { ItemPlace::Kind::sample, ItemPlace::noBank, ItemPlace::noIndex, a.getName() };
        comparer.compareSamples (a, b, place, DataComparer::SampleScope::everything, out);
    }

    void compare (const SequenceSet& a, const SequenceSet& b, Comparison& out) const
    {
        comparer.comparePatternSets (a, b, ItemPlace::noBank, out);
    }

    void compare (const GlobalData& a, const GlobalData& b, Comparison& out) const
    {
        comparer.compareGlobalData (a, b, out);
    }

    // A bank of a file, or one received from the device.
    static DeviceCommand::Failure loadBank (CliContext& context, const Operand& operand, BankData& bank)
    {
        if (! operand.fromDevice)
            return { DeviceCommand::readFile (operand.file, bank) };

        auto session = std::make_unique<BankReceive> (operand.bankNumber);
        // The reference into the session is taken before the session is moved away and is read
        // only in the callback, while the session still exists.
        auto& received = session->getReceivedBank();
        return receive (context, std::move (session), [&] { bank.copyFrom (received); });
    }

    DeviceCommand::Failure compareBanks (CliContext& context, const Operand& a, const Operand& b, Comparison& comparison) const
    {
        BankData bankA, bankB;

        for (auto [operand, bank] : { std::pair (&a, &bankA), std::pair (&b, &bankB) })
            if (auto failure = loadBank (context, *operand, *bank); failure.failed())
                return failure;

        // A bank of the device is named by its letter.
        const int deviceBank = a.fromDevice ? a.bankNumber : b.fromDevice ? b.bankNumber : BankTransferSession::currentBank;
        comparer.compareBanks (bankA, bankB, deviceBank >= 0 ? deviceBank : ItemPlace::noBank, comparison);
        return {};
    }

    // Backups are read from their files a bank at a time; the device's
    // memory is received whole first.
    DeviceCommand::Failure compareBackups (CliContext& context, const Operand& a, const Operand& b, Comparison& comparison) const
    {
        // Received backups are held outside the loop because the bank sources made from them refer
        // to them until the comparison ends.
        std::unique_ptr<AllData> received[2];
        std::unique_ptr<BankSource> sources[2];
        const Operand* operands[2] = { &a, &b };

        for (int side = 0; side < 2; ++side)
        {
            if (operands[side]->fromDevice)
            {
                received[side] = std::make_unique<AllData>();
                // The callback does nothing, since the receive fills received[side] itself.
                if (auto failure = receive (context, std::make_unique<AllBankReceive> (*received[side], false), [] {}); failure.failed())
                    return failure;

                sources[side] = std::make_unique<AllDataBankSource> (*received[side]);
                continue;
            }

            auto reader = std::make_unique<BackupFileReader> (operands[side]->file);
            // An open failure on A returns before B is opened.
            if (const auto failure = reader->open(); failure.isNotEmpty())
                return { failure };

            sources[side] = std::move (reader);
        }

        // compareBackups answers a message key, which becomes the Failure; an empty key means the
        // comparison went through.
        return { comparer.compareBackups (*sources[0], *sources[1], comparison) };
    }

    // A receive that went through whole; a cancel is a failure.
    static DeviceCommand::Failure receive (CliContext& context, std::unique_ptr<CompositeSession> session,
                                           const std::function<void()>& take)
    {
        bool completed = false;
        // The hook marks a receive that ran to its end; completed is a local that outlives the
        // session only because runSession returns before this function does.
        session->setCompletionHook ([&completed] { completed = true; });

        return DeviceCommand::runSession (context, std::move (session), [&]
        {
            // A session can finish successfully without the hook having run. That case is treated
            // as the user's cancel; the Exception is caught by runSession and becomes its Failure.
            if (! completed)
                throw Exception ("ThreadRunningSampleImporter_Canceled");
            take();
        });
    }

    static void report (CliContext& context, const Comparison& comparison)
    {
        if (! context.json)
        {
            // The text report uses the same text options as verification reports.
            context.out << DifferenceText::report (comparison, VerifyOption::textOf()).toStdString();
            return;
        }

        juce::DynamicObject::Ptr object (new juce::DynamicObject());
        object->setProperty ("equal", comparison.isEmpty());
        // Lists every field of each difference, the same description used for a verified write's
        // differences.
        object->setProperty ("differences", Describe::differences (comparison));
        CliReport::printJson (context, juce::var (object.get()));
    }

    // Declared before comparer so it is built first, because comparer is constructed from it.
    const StringTable strings { "ParameterStrings" };
    const DataComparer comparer { strings };
};

// Registers the command when the program starts so the tool can find it under its name.
const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<DiffCommand>(); });
}
