/*
 * Turns a BankRecord into the text of bank.json and back. Writing builds juce::DynamicObjects in a
 * fixed order for each sample slot and each pattern, then hands them to jsonText. Reading goes
 * through JsonFields, whose getters take bounds and whose fail refuses an entry by name. Values
 * the device keeps zero-based, such as MIDI channels and the keyboard-mode sample, appear
 * one-based in the text, and empty file names appear as null. Reading checks the format header
 * before any entry, and reads a sample's frames before its parameters, because the limits of start
 * and end depend on the frames.
 */
#include "archive/BankJson.h"

#include "archive/EffectJson.h"
#include "archive/FolderNames.h"
#include "archive/FormatHeader.h"
#include "archive/JsonFields.h"
#include "data/NameField.h"
#include "data/SampleKeys.h"
#include "data/SampleParameterTexts.h"

namespace BankJson
{
namespace
{
// The device's sample rates, highest first; rateAt takes its bounds from the first and last
// entries.
constexpr int rates[] = { 48000, 24000, 12000, 6000 };

// An empty file name, which marks a slot or pattern without a file, is written as JSON null rather
// than "".
juce::var fileOrNull (const juce::String& file)
{
    return file.isNotEmpty() ? juce::var (file) : juce::var();
}

// The slot index only names the entry through its key; sampleFromJson reads no "key", so on
// reading a sample's slot comes from its position in the array.
juce::var sampleToJson (const SampleRecord& sample, int slot)
{
    juce::DynamicObject::Ptr parameters (new juce::DynamicObject());

    for (int i = 0; i < SampleData::numParameters; ++i)
        parameters->setProperty (SampleParameterTexts::key (i), sample.parameters[(size_t) i]);

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("key", SampleKeys::keyName (slot));
    object->setProperty ("name", sample.name);
    object->setProperty ("file", fileOrNull (sample.file));
    object->setProperty ("sourceFileName", sample.sourceFileName);
    object->setProperty ("sampleRate", sample.sampleRate);
    object->setProperty ("channels", sample.channels);
    object->setProperty ("frames", sample.frames);
    object->setProperty ("headerFlag", sample.headerFlag);

    // SampleRecord::of empties the vector for a silent guard frame, so such a sample gets no
    // "guardFrame" entry.
    if (! sample.guardFrame.empty())
    {
        juce::Array<juce::var> values;
        for (int value : sample.guardFrame)
            values.add (value);
        object->setProperty ("guardFrame", values);
    }

    object->setProperty ("parameters", parameters.get());
    return object.get();
}

juce::var patternToJson (const PatternRecord& pattern)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("name", pattern.name);
    object->setProperty ("length", pattern.length);
    // Stored zero-based and written one-based: sample 0 appears as 1, and patternFromJson
    // subtracts the 1 again.
    object->setProperty ("keyboardSample", pattern.keyboardSample + 1);
    object->setProperty ("file", fileOrNull (pattern.file));
    // The whole block is written unchanged, so fields the record does not name come back byte for
    // byte.
    object->setProperty ("bytes", juce::Base64::toBase64 (pattern.bytes.getData(), pattern.bytes.getSize()));
    return object.get();
}

//==============================================================================
juce::String deviceNameAt (const JsonFields& json, const juce::String& field)
{
    const auto name = json.getString (field);

    // Refused when NameField rejects the text or when it is longer than the device's name field.
    if (! NameField::isAcceptable (name) || name.length() > NameField::length)
        json.fail (field, {});

    return name;
}

// A file of the folder itself: a plain name, never a path.
juce::String fileAt (const JsonFields& json)
{
    const auto file = json.getStringOrNull ("file");

    // Both separators are checked on every platform, and "." and ".." are refused because they
    // would name the folder or its parent.
    if (file.containsAnyOf ("/\\") || file == "." || file == ".." || file.containsChar (0))
        json.fail ("file", {});

    return file;
}

int rateAt (const JsonFields& json)
{
    // The bounds only narrow the search: 36000 passes them but is not in the table, so it is
    // refused below.
    const int rate = json.getInt ("sampleRate", rates[3], rates[0]);

    if (std::find (std::begin (rates), std::end (rates), rate) == std::end (rates))
        json.fail ("sampleRate", " (48000, 24000, 12000, 6000)");

    return rate;
}

void readParameters (const JsonFields& parameters, SampleRecord& sample)
{
    // A default SampleData supplies the range of every parameter except start and end.
    const SampleData withoutAudio;

    for (auto& name : parameters.getNames())
    {
        int index = 0;
        // Maps the key back to its parameter index by a linear search over the key texts.
        while (index < SampleData::numParameters && name != SampleParameterTexts::key (index))
            ++index;

        if (index == SampleData::numParameters)
            parameters.fail (name, {});

        const bool point = index == SampleData::start || index == SampleData::end;
        // The record's frames include the guard frame, so the last playable frame is frames - 2.
        // With 1000 frames, start and end may go up to 998; with 0 or 1 frames, only to 0.
        const int maximum = point ? std::max (0, sample.frames - 2) : withoutAudio.getParameterMaximum (index);
        sample.parameters[(size_t) index] = parameters.getInt (name, withoutAudio.getParameterMinimum (index), maximum);
    }
}

SampleRecord sampleFromJson (const JsonFields& json)
{
    SampleRecord sample;
    sample.name = deviceNameAt (json, "name");
    sample.file = fileAt (json);
    sample.sourceFileName = json.getString ("sourceFileName");
    sample.sampleRate = rateAt (json);
    sample.channels = json.getInt ("channels", 1, 2);
    // frames is read before readParameters runs, because the limits of start and end are taken
    // from it.
    sample.frames = json.getInt ("frames", 0, std::numeric_limits<int>::max() - 1);
    sample.headerFlag = json.getBool ("headerFlag");

    if (json.has ("guardFrame"))
    {
        // Bounded by the channel count read just above; each value must fit a signed 16-bit
        // sample.
        const auto values = json.getArray ("guardFrame", sample.channels);
        for (int c = 0; c < values.size(); ++c)
            sample.guardFrame.push_back (json.intAt ("guardFrame", values[c], c, -32768, 32767));
    }

    // Defaults go in first, so a parameter left out of "parameters" keeps its default rather than
    // zero.
    for (int i = 0; i < SampleData::numParameters; ++i)
        sample.parameters[(size_t) i] = SampleData::getParameterDefault (i);

    readParameters (json.getObject ("parameters"), sample);
    return sample;
}

PatternRecord patternFromJson (const JsonFields& json)
{
    PatternRecord pattern;
    pattern.name = deviceNameAt (json, "name");
    pattern.length = json.getInt ("length", 0, 65535);
    pattern.keyboardSample = json.getInt ("keyboardSample", 1, 256) - 1;
    pattern.file = fileAt (json);

    juce::MemoryOutputStream bytes;
    // Both undecodable base64 and a block larger than a pattern can hold are refused.
    if (! juce::Base64::convertFromBase64 (bytes, json.getString ("bytes"))
        || bytes.getDataSize() > (size_t) SequenceData::maximumSize)
        json.fail ("bytes", {});

    pattern.bytes = bytes.getMemoryBlock();
    return pattern;
}
}

juce::String jsonText (const juce::var& json)
{
    juce::MemoryOutputStream text;
    // JSON::writeToStream with allOnOneLine false puts the entries on separate lines, and this
    // new-line string makes those breaks "\n" on every platform.
    text.setNewLineString ("\n");
    juce::JSON::writeToStream (text, json, false);
    text << "\n";
    return text.toUTF8();
}

juce::String toText (const BankRecord& bank)
{
    juce::DynamicObject::Ptr channels (new juce::DynamicObject());
    // Channels 0 to 15 appear as 1 to 16.
    channels->setProperty ("part0", bank.part0Channel + 1);
    channels->setProperty ("part1", bank.part1Channel + 1);

    juce::Array<juce::var> samples, patterns;
    for (size_t i = 0; i < bank.samples.size(); ++i)
        samples.add (sampleToJson (bank.samples[i], (int) i));
    for (auto& pattern : bank.patterns)
        patterns.add (patternToJson (pattern));

    auto object = FormatHeader::create (formatName, formatVersion);
    object->setProperty ("name", bank.name);
    // The tempo is kept in tenths of a beat per minute, so 1205 is written as 120.5; fromText
    // scales it back by 10 within the bank's tempo bounds.
    object->setProperty ("tempo", bank.tempo / 10.0);
    object->setProperty ("audioInThruFx", bank.audioInThruFx);
    object->setProperty ("midiChannels", channels.get());
    object->setProperty ("effect", EffectJson::toJson (bank.effect, bank.tempo));
    object->setProperty ("samples", samples);
    object->setProperty ("patterns", patterns);
    return jsonText (object.get());
}

BankRecord fromText (const juce::String& text)
{
    const auto json = JsonFields::parse (text, FolderNames::bankDescription);
    // The header is checked first, so text of another format or version is refused before any
    // field is read.
    FormatHeader::check (json, formatName, formatVersion);

    BankRecord bank;
    bank.name = deviceNameAt (json, "name");
    bank.tempo = json.getScaled ("tempo", 10.0, BankData::minimumTempo, BankData::maximumTempo);
    bank.audioInThruFx = json.getBool ("audioInThruFx");

    const auto channels = json.getObject ("midiChannels");
    bank.part0Channel = channels.getInt ("part0", 1, 16) - 1;
    bank.part1Channel = channels.getInt ("part1", 1, 16) - 1;

    bank.effect = EffectJson::fromJson (json.getObject ("effect"));

    // The array is bounded by the number of slots; slots past the end of a shorter array keep
    // SampleRecord's defaults.
    const auto samples = json.getArray ("samples", SampleSet::numSamples);
    for (int i = 0; i < samples.size(); ++i)
        bank.samples[(size_t) i] = sampleFromJson (json.objectAt ("samples", samples[i], i));

    // Likewise for patterns: a pattern past the end of the array keeps PatternRecord's defaults.
    const auto patterns = json.getArray ("patterns", SequenceSet::numPatterns);
    for (int i = 0; i < patterns.size(); ++i)
        bank.patterns[(size_t) i] = patternFromJson (json.objectAt ("patterns", patterns[i], i));

    return bank;
}
}
