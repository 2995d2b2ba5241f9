#pragma once

#include <juce_core/juce_core.h>

class JsonFields;

// The first two entries of a bank folder's descriptions: what the file is
// ("format") and the version of its layout ("formatVersion"). A reader
// refuses a file of another kind as malformed, and a later version with
// "Error_FolderUnknownVersion".
namespace FormatHeader
{
    juce::DynamicObject::Ptr create (const juce::String& format, int version);

    void check (const JsonFields& json, const juce::String& format, int version);
}
