#pragma once

#include <juce_core/juce_core.h>

// Reads the fields of a JSON object of a bank folder's description, naming
// the file and the field in the ArchiveError ("Error_FolderMalformedJson")
// that a missing or wrong field throws.
class JsonFields
{
public:
    // The whole of a file's text; throws when it is not a JSON object.
    static JsonFields parse (const juce::String& text, const juce::String& fileName);

    JsonFields (const juce::var& object, const juce::String& path);

    bool has (const juce::String& name) const;

    int getInt (const juce::String& name, int minimum, int maximum) const;
    // A number with a fraction, times `scale`, rounded to a whole number.
    int getScaled (const juce::String& name, double scale, int minimum, int maximum) const;
    bool getBool (const juce::String& name) const;
    juce::String getString (const juce::String& name) const;

    // A string, or null (an empty string).
    juce::String getStringOrNull (const juce::String& name) const;

    JsonFields getObject (const juce::String& name) const;

    // The array's items; throws unless it holds exactly `size` items (any
    // number with -1).
    juce::Array<juce::var> getArray (const juce::String& name, int size = -1) const;

    // The item of an array as an object, or as a whole number.
    JsonFields objectAt (const juce::String& arrayName, const juce::var& item, int index) const;
    int intAt (const juce::String& arrayName, const juce::var& item, int index, int minimum, int maximum) const;

    // The names of the object's properties, in the file's order.
    juce::StringArray getNames() const;

    const juce::var& getVar (const juce::String& name) const;
    const juce::String& getPath() const { return path; }

    [[noreturn]] void fail (const juce::String& field, const juce::String& problem) const;

private:
    juce::String pathOf (const juce::String& field) const;
    int toInt (const juce::var& value, const juce::String& field, int minimum, int maximum) const;

    juce::var object;
    juce::String path;
};
