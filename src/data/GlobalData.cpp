/*
 * Holds the device's global settings as a small byte image in which each setting is a bit field,
 * and maps field indexes to their bits, limits and texts. The field getter and setter work on an
 * image passed in, so a caller can read or edit a raw copy as well as this object's. Reading and
 * writing frame the image as a single leaf chunk, and a failed read leaves the image as it was.
 */
#include "data/GlobalData.h"

#include "app/Exception.h"
#include "data/Chunk.h"

#include <algorithm>
#include <cstring>

namespace
{
// Where each field lives: ((image[byte] >> shift) & mask). Every field is
// unsigned and stored without a bias.
struct FieldLayout
{
    int byte, shift, mask, maximum;
};

// Indexed by field number. The mask bounds what the bits can hold and the maximum is the highest
// value with a text, so LCD backlight has room for 3 but stops at 2.
constexpr FieldLayout fieldLayouts[GlobalData::numFields] = {
    { 0, 5, 7, 4 },     // Metronome
    { 0, 4, 1, 1 },     // Memory protect
    { 0, 2, 3, 2 },     // LCD Backlight mode
    { 0, 1, 1, 1 },     // Audio In Mode
    { 0, 0, 1, 1 },     // Pattern Change
    { 1, 0, 15, 15 },   // Global MIDI Channel
    { 2, 0, 15, 15 },   // Keyboard MIDI Channel
    { 3, 4, 3, 1 },     // Local control
    { 3, 2, 3, 2 },     // MIDI Routing
    { 3, 0, 3, 3 },     // MIDI Clock
    { 4, 0, 3, 2 },     // Audio In Level
    { 5, 3, 7, 4 },     // Start Trim
    { 5, 0, 7, 4 },     // End Trim
};

bool isField (int index)
{
    return index >= 0 && index < GlobalData::numFields;
}

juce::StringArray midiChannels()
{
    juce::StringArray channels;
    for (int channel = 1; channel <= 16; ++channel)
        channels.add (juce::String (channel));
    return channels;
}

struct FieldTexts
{
    const char* key;
    const char* name;
    juce::StringArray values;
};

const FieldTexts& fieldTexts (int index)
{
    // A function-local static, so the two MIDI channel lists are built once, on the first call;
    // each values list is indexed by the stored field value.
    static const FieldTexts texts[GlobalData::numFields] = {
        { "metronome",           "Metronome",             { "Off", "Rec 0", "Rec 1", "Rec 2", "On" } },
        { "memoryProtect",       "Memory protect",        { "Off", "On" } },
        { "lcdBacklight",        "LCD Backlight mode",    { "Off", "Auto", "On" } },
        { "audioInMode",         "Audio in mode",         { "L/Mono", "Stereo" } },
        { "patternChange",       "Pattern change mode",   { "Pattern End", "Bar Line" } },
        { "globalMidiChannel",   "Global MIDI channel",   midiChannels() },
        { "keyboardMidiChannel", "Keyboard MIDI channel", midiChannels() },
        { "localControl",        "MIDI Local control",    { "Off", "On" } },
        { "midiRouting",         "MIDI Routing",          { "USB+MIDI", "USB", "MIDI" } },
        { "midiClock",           "MIDI Clock",            { "Auto", "Internal", "External USB", "External MIDI" } },
        { "audioInLevel",        "Audio in level",        { "+0dB", "+6dB", "+12dB" } },
        { "startTrim",           "Start trim",            { "Off", "50ms", "100ms", "150ms", "200ms" } },
        { "endTrim",             "End trim",              { "Off", "10ms", "30ms", "50ms", "100ms" } },
    };
    return texts[index];
}
}

const GlobalData::Image GlobalData::defaultImage { 0x46, 0x00, 0x01, 0x11, 0x00, 0x1A };

GlobalData::GlobalData()
    : image (defaultImage)
{
}

int GlobalData::getField (int index, const uint8_t* image)
{
    index = std::max (0, index);

    if (! isField (index))
        return 0;

    const auto& field = fieldLayouts[index];
    // Example: LCD backlight is byte 0, shift 2, mask 3, so a byte of 0x08 reads as 2.
    return (image[field.byte] >> field.shift) & field.mask;
}

void GlobalData::setField (int index, uint8_t* image, int value)
{
    if (! isField (index))
        return;

    const auto& field = fieldLayouts[index];
    // Clears only this field's bits and keeps the rest of the byte. The value is cut to the mask,
    // not to the maximum, so 5 in the two-bit backlight field stores 1.
    const int kept = image[field.byte] & ~(field.mask << field.shift);
    image[field.byte] = (uint8_t) (((value & field.mask) << field.shift) | kept);
}

int GlobalData::getFieldMaximum (int index)
{
    return isField (index) ? fieldLayouts[index].maximum : 0;
}

int GlobalData::getFieldMask (int index)
{
    return isField (index) ? fieldLayouts[index].mask : 0;
}

juce::String GlobalData::getFieldName (int index)
{
    return isField (index) ? juce::String (fieldTexts (index).name) : juce::String();
}

juce::String GlobalData::getFieldKey (int index)
{
    return isField (index) ? juce::String (fieldTexts (index).key) : juce::String();
}

juce::StringArray GlobalData::getFieldValueTexts (int index)
{
    return isField (index) ? fieldTexts (index).values : juce::StringArray();
}

juce::String GlobalData::getFieldValueText (int index, int value)
{
    const auto values = getFieldValueTexts (index);
    // A value with no text, such as 3 for LCD backlight, comes back as its number.
    return juce::isPositiveAndBelow (value, values.size()) ? values[value] : juce::String (value);
}

void GlobalData::setImage (const void* data, size_t size)
{
    // Starting from the defaults means a short source keeps the default tail bytes, and a long one
    // is cut at the image size.
    image = defaultImage;
    std::memcpy (image.data(), data, std::min (size, (size_t) imageSize));
}

int GlobalData::getChunkSize() const
{
    return Chunk::headerSize + imageSize;
}

bool GlobalData::writeTo (juce::OutputStream& stream)
{
    // A refused header returns false, but a refused image throws with a message key.
    if (! ChunkWriter::forLeaf (chunkId, imageSize).writeTo (stream))
        return false;

    if (! stream.write (image.data(), image.size()))
        throw Exception ("Error_FileFailedToWriteGlobalData");

    return true;
}

bool GlobalData::readFrom (juce::InputStream& stream)
{
    // Checked before the header, so a file of another kind gets its own error rather than a header
    // error.
    if (! Chunk::peekId (stream, chunkId))
        throw Exception ("Error_FileIsNotGlobalDataFile");

    ChunkReader chunk;

    if (! Chunk::holdsWholeHeader (stream) || ! chunk.readFrom (stream, chunkId))
        throw Exception ("Error_FileFailedToReadGlobalHeader");

    // The image must be complete and inside the chunk, or the settings stay.
    Image newImage;

    if (chunk.payloadSize < imageSize || stream.read (newImage.data(), imageSize) != imageSize)
        throw Exception ("Error_FileFailedToReadGlobalData");

    image = newImage;
    // Skips any payload beyond the image, so the stream is left at the chunk's end.
    stream.setPosition (chunk.chunkEnd());
    return true;
}
