/*
 * Builds juce::var trees from the device data and from comparisons, for the commands to print as
 * JSON or, through asText, as indented lines. Each object is a DynamicObject filled in a fixed
 * order; nested objects are stored by handing their pointers to var, whose reference count keeps
 * them alive after the local Ptr ends. Audio and pattern bytes appear only as SHA-256 digests, and
 * effect and global images as hex strings, so outputs can be compared without the raw data.
 */
#include "cli/Describe.h"

#include "cli/CliCommand.h"
#include "compare/DifferenceText.h"
#include "data/AllData.h"
#include "data/BankData.h"
#include "data/EffectData.h"
#include "data/EffectParameterTable.h"
#include "data/GlobalData.h"
#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"
#include "data/SampleKeys.h"
#include "data/SampleParameterTexts.h"
#include "data/SequenceData.h"

#include <juce_cryptography/juce_cryptography.h>

namespace Describe
{
// Digest of size bytes as a hex string, used for PCM and pattern bytes.
juce::String sha256Hex (const void* data, size_t size)
{
    return juce::SHA256 (data, size).toHexString();
}

namespace
{
juce::String pcmSha256 (const SampleData& sample)
{
    // Hash the bytes exactly as the chunk stores them, a block at a time.
    constexpr int blockBytes = 64 * 1024;
    // Two bytes per channel per frame.
    const int frameBytes = sample.getNumChannels() * 2;
    juce::HeapBlock<uint8_t> block ((size_t) blockBytes);
    juce::MemoryOutputStream all;

    // Each pass covers as many frames as fit in the block: stereo gives 65536 / 4 = 16384 frames.
    // With no frames the loop is skipped and the digest is that of empty input.
    for (int frame = 0; frame < sample.getNumFrames(); frame += blockBytes / frameBytes)
    {
        // The encoded bytes are gathered in memory and hashed once at the end, so the digest
        // equals hashing the chunk's bytes in one piece.
        const int bytes = SampleDeviceImage::encodePcm (sample, block.get(), blockBytes, frame);
        all.write (block.get(), (size_t) bytes);
    }
    return sha256Hex (all.getData(), all.getDataSize());
}
}

juce::DynamicObject::Ptr sample (const SampleData& s)
{
    juce::DynamicObject::Ptr parameters (new juce::DynamicObject());
    // Parameters are keyed by their text keys rather than by index.
    for (int i = 0; i < SampleData::numParameters; ++i)
        parameters->setProperty (SampleParameterTexts::key (i), s.getParameter (i));

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("name", s.getName());
    object->setProperty ("sourceFileName", s.getSourceFileName());
    object->setProperty ("channels", s.getNumChannels());
    object->setProperty ("frames", s.getNumFrames());
    // Rounded to whole hertz, so 44100.0 prints as 44100.
    object->setProperty ("sampleRate", juce::roundToInt (s.getSampleRate()));
    object->setProperty ("headerFlag", s.getHeaderFlag());
    object->setProperty ("memoryBytes", s.getMemorySize());
    object->setProperty ("pcmSha256", pcmSha256 (s));
    object->setProperty ("parameters", parameters.get());
    return object;
}

juce::DynamicObject::Ptr effect (const EffectData& e)
{
    const auto& image = e.getImage();

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("type", e.getType());
    // The type name is looked up in a table made for this call.
    object->setProperty ("typeName", EffectParameterTable().getTypeName (e.getType()));
    object->setProperty ("knob1", e.getByte (EffectData::firstKnobByte));
    object->setProperty ("knob2", e.getByte (EffectData::firstKnobByte + 1));
    // A group size of 0 writes the hex digits with no separators.
    object->setProperty ("image", juce::String::toHexString (image.data(), (int) image.size(), 0));
    return object;
}

juce::DynamicObject::Ptr pattern (const SequenceData& p)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("name", p.getName());
    object->setProperty ("size", p.getSize());
    object->setProperty ("length", p.getLengthParameter());
    object->setProperty ("recordedLength", p.getRecordedLength());
    object->setProperty ("keyboardSample", p.getKeyboardSample());
    // Hashes getSize() bytes starting at getBytes().
    object->setProperty ("sha256", sha256Hex (p.getBytes(), (size_t) p.getSize()));
    return object;
}

juce::var patterns (const SequenceSet& set)
{
    juce::Array<juce::var> list;
    // Every pattern index of the set is listed in order; getPattern's pointer is dereferenced and
    // must not be null.
    for (int i = 0; i < SequenceSet::numPatterns; ++i)
        list.add (juce::var (pattern (*set.getPattern (i)).get()));
    return list;
}

juce::DynamicObject::Ptr global (const GlobalData& g)
{
    juce::DynamicObject::Ptr fields (new juce::DynamicObject());
    for (int i = 0; i < GlobalData::numFields; ++i)
        fields->setProperty (GlobalData::getFieldKey (i), g.getField (i));

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("image", juce::String::toHexString (g.getImage().data(), (int) g.getImage().size(), 0));
    object->setProperty ("fields", fields.get());
    return object;
}

juce::DynamicObject::Ptr bank (const BankData& b)
{
    juce::Array<juce::var> samples;
    // Every sample slot of the bank is described in full, each with its own PCM digest.
    for (int i = 0; i < SampleSet::numSamples; ++i)
        samples.add (juce::var (sample (b.getSample (i)).get()));

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("name", b.getName());
    object->setProperty ("tempo", b.getTempo());
    object->setProperty ("audioInThruFx", b.getAudioInThruFx());
    object->setProperty ("fits", b.fitsInMemory());
    object->setProperty ("freeSampleMemory", b.getFreeSampleMemory());
    object->setProperty ("freePatternMemory", b.getFreePatternMemory());
    object->setProperty ("samples", samples);
    object->setProperty ("patterns", patterns (b.getSequenceSet()));
    object->setProperty ("effect", effect (b.getEffect()).get());
    return object;
}

namespace
{
juce::var namesOf (const juce::StringArray& names)
{
    juce::Array<juce::var> list;
    for (auto& name : names)
        list.add (name);
    return list;
}

// Uses the bank's stored summary, so only names, effect type and fit are shown, not full samples
// and patterns.
juce::var bankSummary (int index, const BankDataInformation& info)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("letter", BankSet::letterOf (index));
    object->setProperty ("name", info.bankName);
    object->setProperty ("sampleNames", namesOf (info.sampleNames));
    object->setProperty ("patternNames", namesOf (info.patternNames));
    object->setProperty ("effectType", info.effectType);
    object->setProperty ("fits", info.fits);
    return juce::var (object.get());
}
}

juce::DynamicObject::Ptr allData (const AllData& all)
{
    // Banks appear only as summaries here, in index order.
    juce::Array<juce::var> banks;
    for (int i = 0; i < BankSet::numBanks; ++i)
        banks.add (bankSummary (i, all.getBankSet().getBank (i).getInformation()));

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("banks", banks);
    // The global data is described in full.
    object->setProperty ("global", global (all.getGlobalData()).get());
    return object;
}

namespace
{
const char* itemName (ItemPlace::Kind kind)
{
    switch (kind)
    {
        case ItemPlace::Kind::bankParameters: return "bankParameters";
        case ItemPlace::Kind::sample:         return "sample";
        case ItemPlace::Kind::pattern:        return "pattern";
        case ItemPlace::Kind::effect:         return "effect";
        case ItemPlace::Kind::globalData:     return "globalData";
    }
    // A value outside the listed kinds gives an empty name.
    return "";
}

const char* kindName (Difference::Kind kind)
{
    switch (kind)
    {
        case Difference::Kind::parameter: return "parameter";
        case Difference::Kind::name:      return "name";
        case Difference::Kind::audio:     return "audio";
        case Difference::Kind::events:    return "events";
        case Difference::Kind::moved:     return "moved";
    }
    return "";
}

void describePlace (juce::DynamicObject& object, const ItemPlace& place)
{
    // A negative bank means the place belongs to no bank and prints as null.
    object.setProperty ("bank", place.bank >= 0 ? juce::var (BankSet::letterOf (place.bank)) : juce::var());
    object.setProperty ("item", itemName (place.kind));

    if (place.index >= 0)
        object.setProperty ("index", place.index);
    // Only samples have a key name, and only with an index.
    if (place.kind == ItemPlace::Kind::sample && place.index >= 0)
        object.setProperty ("key", SampleKeys::keyName (place.index));

    object.setProperty ("name", place.name);
}

void describeAudio (juce::DynamicObject& object, const AudioDifference& audio)
{
    object.setProperty ("channelsA", audio.channelsA);
    object.setProperty ("channelsB", audio.channelsB);
    object.setProperty ("framesA", audio.framesA);
    object.setProperty ("framesB", audio.framesB);
    object.setProperty ("sampleRateA", juce::roundToInt (audio.rateA));
    object.setProperty ("sampleRateB", juce::roundToInt (audio.rateB));
    // A negative first frame prints as null.
    object.setProperty ("firstDifferentFrame", audio.firstDifferentFrame >= 0 ? juce::var (audio.firstDifferentFrame) : juce::var());
    object.setProperty ("differentFrames", audio.differentFrames);
}

juce::var difference (const Difference& d)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    describePlace (*object, d.place);
    object->setProperty ("kind", kindName (d.kind));

    // Only the fields of the difference's own kind are added; a kind not listed adds none.
    switch (d.kind)
    {
        case Difference::Kind::parameter:
            object->setProperty ("parameter", d.parameterKey);
            object->setProperty ("parameterName", d.parameterName);
            object->setProperty ("valueA", d.valueA);
            object->setProperty ("valueB", d.valueB);
            object->setProperty ("textA", d.textA);
            object->setProperty ("textB", d.textB);
            break;

        case Difference::Kind::name:
            object->setProperty ("field", d.nameField == Difference::NameField::sourceFileName ? "sourceFileName" : "name");
            object->setProperty ("textA", d.textA);
            object->setProperty ("textB", d.textB);
            break;

        case Difference::Kind::audio:
            describeAudio (*object, d.audio);
            break;

        case Difference::Kind::events:
            // The stored measure counts from 0 and is shown from 1: 0 prints as 1, and a negative
            // one prints as null.
            object->setProperty ("firstMeasure", d.firstMeasure >= 0 ? juce::var (d.firstMeasure + 1) : juce::var());
            object->setProperty ("differentMeasures", d.differentMeasures);
            break;

        case Difference::Kind::moved:
            object->setProperty ("movedFrom", d.movedFrom);
            object->setProperty ("movedFromKey", SampleKeys::keyName (d.movedFrom));
            object->setProperty ("replacedName", d.replacedName);
            break;
    }

    // The same line the text output shows, with message keys turned into English by messageText.
    object->setProperty ("text", DifferenceText::describe (d, CliReport::messageText));
    return juce::var (object.get());
}
}

juce::var differences (const Comparison& comparison)
{
    juce::Array<juce::var> list;
    for (auto& d : comparison)
        list.add (difference (d));
    return list;
}

// Walks the var recursively: objects give "name: value" lines, arrays "[i] value" lines, and each
// nested object or array goes under its own heading line two spaces deeper. For
// {"name":"X","samples":[{"frames":10}]} the lines are "name: X", "samples:", "  [0]" and "
// frames: 10".
juce::String asText (const juce::var& value, int indent)
{
    juce::String text;
    const auto pad = juce::String::repeatedString (" ", indent);

    if (auto* object = value.getDynamicObject())
    {
        // Properties come out in the order the object holds them.
        for (auto& property : object->getProperties())
        {
            if (property.value.isObject() || property.value.isArray())
                text << pad << property.name.toString() << ":\n" << asText (property.value, indent + 2);
            else
                text << pad << property.name.toString() << ": " << property.value.toString() << "\n";
        }
    }
    else if (auto* array = value.getArray())
    {
        for (int i = 0; i < array->size(); ++i)
        {
            const auto& item = array->getReference (i);
            if (item.isObject() || item.isArray())
                text << pad << "[" << i << "]\n" << asText (item, indent + 2);
            else
                text << pad << "[" << i << "] " << item.toString() << "\n";
        }
    }
    else
    {
        // A plain value given on its own prints as one padded line.
        text << pad << value.toString() << "\n";
    }
    return text;
}
}
