/*
 * Applies one waveform operation to a sample file and writes the result to another file. The --op
 * name is looked up in a fixed table of WaveOperations functions. run then checks the options,
 * reads the sample, starts from WaveOperations::selectAll and replaces its range and channel flags
 * from the options. The operation returns an error key, empty on success, and any error stops the
 * command before the output is written.
 */
#include "audio/edit/WaveOperations.h"
#include "cli/SampleFileTool.h"
#include "data/SampleData.h"
#include "files/DataFileAccess.h"

#include <map>

namespace
{
// Keys are the exact --op words of the usage; an unknown word is not found and becomes a usage
// error.
const std::map<juce::String, WaveOperations::Operation> operations {
    { "delete", WaveOperations::deleteSelection },
    { "truncate", WaveOperations::truncate },
    { "silence", WaveOperations::silence },
    { "normalize", WaveOperations::normalize },
    { "fade-in", WaveOperations::fadeIn },
    { "fade-out", WaveOperations::fadeOut },
};

// One waveform command on a sample file.
class WaveEditCommand : public CliCommand
{
public:
    juce::String getName() const override { return "wave-edit"; }
    juce::String getSummary() const override { return "edit the audio of a sample file"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli wave-edit IN.plvr_sample OUT.plvr_sample\n"
               "           --op delete|truncate|silence|normalize|fade-in|fade-out\n"
               "           [--start S --end E] [--channels both|0|1]\n\n"
               "Applies the operation to frames S to E (both included) of the chosen\n"
               "channels; without a range, to all real frames (Select All). A range\n"
               "that does not fit the sample (S after E, a frame before 0 or past the\n"
               "last real frame) fails with Error_WaveEditInvalidSelection and writes\n"
               "nothing. Normalize works on the whole sample, every channel: it takes\n"
               "neither a range nor --channels.";
    }

    int run (CliContext& context) override
    {
        // A copy, since takeOption takes each option and its value out, leaving only IN and OUT;
        // an option that is absent leaves its text empty.
        auto arguments = context.arguments;
        juce::String opName, startText, endText, channelsText;

        if (! SampleFileTool::takeOption (arguments, "--op", opName)
            || ! SampleFileTool::takeOption (arguments, "--start", startText)
            || ! SampleFileTool::takeOption (arguments, "--end", endText)
            || ! SampleFileTool::takeOption (arguments, "--channels", channelsText))
            return CliReport::usageError (context, *this, "an option lacks its value");

        const auto operation = operations.find (opName);
        if (operation == operations.end())
            return CliReport::usageError (context, *this, "--op must name one of the operations");
        if (startText.isEmpty() != endText.isEmpty())
            return CliReport::usageError (context, *this, "--start and --end go together");

        // Normalize would ignore them; a user who gives them expects them to
        // count.
        if (opName == "normalize" && (startText.isNotEmpty() || channelsText.isNotEmpty()))
            return CliReport::usageError (context, *this, "normalize takes neither --start/--end nor --channels");

        const auto channels = channelsText.isEmpty() ? juce::String ("both") : channelsText;
        if (channels != "both" && channels != "0" && channels != "1")
            return CliReport::usageError (context, *this, "--channels must be both, 0 or 1");
        // Counted after every option was taken out, so extra words or a missing OUT land here.
        if (arguments.size() != 2)
            return CliReport::usageError (context, *this, "wave-edit takes IN and OUT");

        int start = 0, end = 0;
        // The frame numbers are only parsed here; whether the range fits the sample is for the
        // operation to check.
        if (startText.isNotEmpty() && ! (SampleFileTool::parseInt (startText, start) && SampleFileTool::parseInt (endText, end)))
            return CliReport::usageError (context, *this, "--start and --end take frame numbers");

        SampleData sample;
        const auto readError = SampleFileTool::readFile (SampleFileTool::resolve (arguments[0]), sample);
        if (readError.isNotEmpty())
            return CliReport::failure (context, readError);

        auto selection = WaveOperations::selectAll (sample);
        // Both ends are included: --start 10 --end 20 selects 11 frames.
        if (startText.isNotEmpty())
            selection.start = start, selection.end = end;

        // "both" sets the flags to 1 and 1, "0" to 1 and 0, "1" to 0 and 1; the check above leaves
        // no other text.
        selection.channelFlags[0] = channels != "1" ? 1 : 0;
        selection.channelFlags[1] = channels != "0" ? 1 : 0;
        // sample is written as the operation leaves it; a non-empty key fails the command before
        // OUT is touched.
        const auto editError = operation->second (sample, selection);
        if (editError.isNotEmpty())
            return CliReport::failure (context, editError);

        const auto output = SampleFileTool::resolve (arguments[1]);
        const auto writeError = DataFileAccess::write (sample, output);
        if (writeError.isNotEmpty())
            return CliReport::failure (context, writeError);

        // reportWritten gives the exit status.
        return SampleFileTool::reportWritten (context, output, sample);
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<WaveEditCommand>(); });
}
