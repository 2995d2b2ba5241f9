/*
 * Converts the global settings image to and from the text of global.json. toJson writes each
 * field's value and display text, plus the image with every field cleared as one hex string.
 * fromText loads that hex string and refuses it if any setting bit is set. It then writes each
 * field from its own "value", so the two parts never overlap. withoutSettings is the step both
 * directions share to separate settings from the device's own bits.
 */
#include "archive/GlobalJson.h"

#include "archive/FolderNames.h"
#include "archive/FormatHeader.h"
#include "archive/JsonFields.h"

namespace GlobalJson
{
namespace
{
const char* const otherBitsKey = "otherBits";

GlobalData::Image withoutSettings (GlobalData::Image image)
{
    for (int field = 0; field < GlobalData::numFields; ++field)
        GlobalData::setField (field, image.data(), 0);

    return image;
}
}

juce::var toJson (const GlobalData::Image& image)
{
    juce::DynamicObject::Ptr settings (new juce::DynamicObject());

    for (int field = 0; field < GlobalData::numFields; ++field)
    {
        const int value = GlobalData::getField (field, image.data());
        juce::DynamicObject::Ptr setting (new juce::DynamicObject());
        setting->setProperty ("value", value);
        setting->setProperty ("text", GlobalData::getFieldValueText (field, value));
        settings->setProperty (GlobalData::getFieldKey (field), setting.get());
    }

    const auto other = withoutSettings (image);
    auto object = FormatHeader::create (formatName, formatVersion);
    object->setProperty ("settings", settings.get());
    // A group size of 0 gives two digits per byte with no separators, which is the shape fromText
    // requires.
    object->setProperty (otherBitsKey, juce::String::toHexString (other.data(), (int) other.size(), 0));
    return object.get();
}

GlobalData::Image fromText (const juce::String& text)
{
    const auto json = JsonFields::parse (text, FolderNames::globalDescription);
    FormatHeader::check (json, formatName, formatVersion);

    GlobalData::Image image {};
    const auto bits = json.getString (otherBitsKey);
    juce::MemoryBlock bytes;

    // Exactly two digits per byte of the image, so the memcpy below copies only bytes that were
    // loaded.
    if (bits.length() != 2 * GlobalData::imageSize || ! bits.containsOnly ("0123456789abcdefABCDEF"))
        json.fail (otherBitsKey, {});

    bytes.loadFromHexString (bits);
    std::memcpy (image.data(), bytes.getData(), image.size());

    // Setting bits found here are refused, not silently overwritten by the "settings" values.
    if (image != withoutSettings (image))
        json.fail (otherBitsKey, {});

    const auto settings = json.getObject ("settings");

    for (int field = 0; field < GlobalData::numFields; ++field)
        GlobalData::setField (field, image.data(),
                              settings.getObject (GlobalData::getFieldKey (field)).getInt ("value", 0, GlobalData::getFieldMask (field)));

    return image;
}
}
