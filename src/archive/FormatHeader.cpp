/*
 * Creates a description object that starts with the format name and version, and checks both in a
 * parsed description, throwing ArchiveError for a mismatch.
 */
#include "archive/FormatHeader.h"

#include "archive/ArchiveError.h"
#include "archive/JsonFields.h"

namespace FormatHeader
{
juce::DynamicObject::Ptr create (const juce::String& format, int version)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("format", format);
    object->setProperty ("formatVersion", version);
    return object;
}

void check (const JsonFields& json, const juce::String& format, int version)
{
    if (json.getString ("format") != format)
        json.fail ("format", " (" + format + ")");

    // The name is checked first, so a file of another kind is reported as malformed and never as
    // an unknown version. The version must be a whole number from 1 up.
    const int found = json.getInt ("formatVersion", 1, std::numeric_limits<int>::max());

    if (found != version)
        throw ArchiveError ("Error_FolderUnknownVersion", json.getPath() + ", formatVersion " + juce::String (found));
}
}
