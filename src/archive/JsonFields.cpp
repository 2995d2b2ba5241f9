/*
 * Reads typed fields out of a juce::var holding a JSON object, together with a path that names
 * that object in error messages. parse gives the file name as the path. getObject and objectAt
 * make child readers whose path extends their parent's, so an error can read "bank.json,
 * samples[3].name". Every getter goes through getVar, which fails on a missing property. fail
 * throws ArchiveError with the malformed key, the field's path and the expected values.
 */
#include "archive/JsonFields.h"

#include "archive/ArchiveError.h"

namespace
{
const char* const malformedKey = "Error_FolderMalformedJson";

juce::String range (int minimum, int maximum)
{
    // For example, range (0, 127) gives " (0 ... 127)".
    return " (" + juce::String (minimum) + " ... " + juce::String (maximum) + ")";
}
}

JsonFields JsonFields::parse (const juce::String& text, const juce::String& fileName)
{
    juce::var json;
    const auto result = juce::JSON::parse (text, json);

    if (result.failed())
        throw ArchiveError (malformedKey, fileName + ": " + result.getErrorMessage());

    // Valid JSON that is not an object, such as an array or a number, is refused with just the
    // file name.
    if (json.getDynamicObject() == nullptr)
        throw ArchiveError (malformedKey, fileName);

    return { json, fileName };
}

JsonFields::JsonFields (const juce::var& jsonObject, const juce::String& objectPath)
    : object (jsonObject), path (objectPath)
{
}

juce::String JsonFields::pathOf (const juce::String& field) const
{
    // The file name ends in ".json"; below it the fields are joined by dots.
    return path.endsWith (".json") ? path + ", " + field : path + "." + field;
}

void JsonFields::fail (const juce::String& field, const juce::String& expected) const
{
    throw ArchiveError (malformedKey, pathOf (field) + expected);
}

bool JsonFields::has (const juce::String& name) const
{
    return object.hasProperty (name);
}

const juce::var& JsonFields::getVar (const juce::String& name) const
{
    if (! has (name))
        fail (name, {});

    return object[juce::Identifier (name)];
}

int JsonFields::toInt (const juce::var& value, const juce::String& field, int minimum, int maximum) const
{
    // Whole means an integer type or a double with no fraction, so 3.0 passes and 3.5 fails. The
    // range is compared as a double before the cast, so a huge number is refused instead of
    // overflowing int.
    const bool whole = value.isInt() || value.isInt64() || (value.isDouble() && std::floor ((double) value) == (double) value);

    if (! whole || (double) value < minimum || (double) value > maximum)
        fail (field, range (minimum, maximum));

    return (int) value;
}

int JsonFields::getInt (const juce::String& name, int minimum, int maximum) const
{
    return toInt (getVar (name), name, minimum, maximum);
}

int JsonFields::getScaled (const juce::String& name, double scale, int minimum, int maximum) const
{
    const auto& value = getVar (name);

    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        fail (name, range (minimum, maximum));

    // Rounded before the range check: 0.126 with scale 100 gives 12.6, which becomes 13. Strings
    // and other types fail above.
    const double scaled = std::round ((double) value * scale);

    if (scaled < minimum || scaled > maximum)
        fail (name, range (minimum, maximum));

    return (int) scaled;
}

bool JsonFields::getBool (const juce::String& name) const
{
    const auto& value = getVar (name);

    if (! value.isBool())
        fail (name, " (true, false)");

    return (bool) value;
}

juce::String JsonFields::getString (const juce::String& name) const
{
    const auto& value = getVar (name);

    if (! value.isString())
        fail (name, {});

    return value.toString();
}

juce::String JsonFields::getStringOrNull (const juce::String& name) const
{
    const auto& value = getVar (name);
    // A JSON null reads as an empty string. A missing field still fails in getVar, and any other
    // non-string fails in getString.
    return value.isVoid() ? juce::String() : getString (name);
}

JsonFields JsonFields::getObject (const juce::String& name) const
{
    const auto& value = getVar (name);

    if (value.getDynamicObject() == nullptr)
        fail (name, {});

    // The child keeps the parent's path plus this field, so its errors name where it sits.
    return { value, pathOf (name) };
}

juce::Array<juce::var> JsonFields::getArray (const juce::String& name, int size) const
{
    const auto& value = getVar (name);
    auto* items = value.getArray();

    // A size of -1 accepts any count. A wrong count reports the expected one, e.g. " [16]".
    if (items == nullptr || (size >= 0 && items->size() != size))
        fail (name, size >= 0 ? " [" + juce::String (size) + "]" : juce::String());

    return *items;
}

JsonFields JsonFields::objectAt (const juce::String& arrayName, const juce::var& item, int index) const
{
    const auto itemPath = pathOf (arrayName + "[" + juce::String (index) + "]");

    // The indexed path names the item, e.g. "bank.json, samples[3]".
    if (item.getDynamicObject() == nullptr)
        throw ArchiveError (malformedKey, itemPath);

    return { item, itemPath };
}

int JsonFields::intAt (const juce::String& arrayName, const juce::var& item, int index, int minimum, int maximum) const
{
    // The field name carries the index, so an error reads e.g. "bank.json, notes[2] (0 ... 127)".
    return toInt (item, arrayName + "[" + juce::String (index) + "]", minimum, maximum);
}

juce::StringArray JsonFields::getNames() const
{
    juce::StringArray names;

    // A value that is not an object gives an empty list.
    if (auto* properties = object.getDynamicObject())
        for (auto& property : properties->getProperties())
            names.add (property.name.toString());

    return names;
}
