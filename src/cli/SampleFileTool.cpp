/*
 * Shared helpers for the sample commands. They resolve paths against the working directory, read a
 * data file into a root chunk, and return message keys instead of throwing. They also take "--NAME
 * VALUE" options out of the argument list, check whole decimal numbers, and report a written
 * sample. The written and exported reports differ only in the frame count they pass.
 */
#include "cli/SampleFileTool.h"

#include "app/Exception.h"
#include "audio/io/SampleExporter.h"
#include "cli/Describe.h"
#include "data/SampleData.h"

#include <ostream>

namespace SampleFileTool
{
juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::String readFile (const juce::File& file, Data& data)
{
    // Failures come back as message keys, not as text; an empty string means the read succeeded.
    if (! file.existsAsFile())
        return "Error_FileTargetFileNotExist";

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return "Error_FileFailedToOpen";

    try
    {
        data.readFrom (stream);
        return {};
    }
    catch (const Exception& e)
    {
        // Only the program's Exception is turned into a key; any other exception passes on to the
        // caller.
        return e.getMessageKey();
    }
}

bool takeOption (juce::StringArray& arguments, const juce::String& name, juce::String& value)
{
    const int index = arguments.indexOf (name);
    // An absent option is not an error: it returns true and leaves value as the caller set it,
    // which acts as the default.
    if (index < 0)
        return true;

    // A name that is the last argument has no value, e.g. ["a", "--rate"] gives false.
    if (index + 1 >= arguments.size())
        return false;

    value = arguments[index + 1];
    // Both the name and its value are removed, so the remaining arguments hold only positional
    // ones.
    arguments.removeRange (index, 2);
    return true;
}

bool parseInt (const juce::String& text, int& value)
{
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    // At most 9 digits keeps the value within int range, since 999999999 is below 2^31. A lone "-"
    // leaves no digits and is rejected, and so is "+5".
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 9)
        return false;

    value = text.getIntValue();
    return true;
}

namespace
{
int report (CliContext& context, const juce::File& output, const SampleData& sample, int frames)
{
    if (context.json)
    {
        auto description = Describe::sample (sample);
        description->setProperty ("frames", frames);
        description->setProperty ("output", output.getFullPathName());
        CliReport::printJson (context, juce::var (description.get()));
    }
    else
    {
        context.out << "wrote " << output.getFullPathName().toStdString() << ": " << sample.getNumChannels()
                    << " channel(s), " << frames << " frames at " << sample.getSampleRate()
                    << " Hz" << std::endl;
    }
    return CliExit::success;
}
}

int reportWritten (CliContext& context, const juce::File& output, const SampleData& sample)
{
    // Reports every frame the sample holds.
    return report (context, output, sample, sample.getNumFrames());
}

int reportExported (CliContext& context, const juce::File& output, const SampleData& sample)
{
    // Asks the exporter how many frames it writes, so the count matches the audio file rather than
    // the sample's own frame count.
    return report (context, output, sample, JuceSampleExporter::framesToWrite (sample, 0));
}
}
