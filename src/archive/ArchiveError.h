#pragma once

#include "app/Exception.h"

// A failure of a bank folder: the message key, and where it lies when that
// helps the user (the file, and the entry of a description that is wrong).
// The detail is not translated: it names files and fields.
class ArchiveError : public Exception
{
public:
    ArchiveError (const juce::String& messageKey, const juce::String& where)
        : Exception (messageKey), detail (where) {}

    const juce::String& getDetail() const noexcept { return detail; }

private:
    juce::String detail;
};

// The key of a failure and its detail, or nothing.
struct ArchiveProblem
{
    juce::String key;
    juce::String detail;

    bool isProblem() const noexcept { return key.isNotEmpty(); }

    static ArchiveProblem of (const Exception& e)
    {
        auto* archive = dynamic_cast<const ArchiveError*> (&e);
        return { e.getMessageKey(), archive != nullptr ? archive->getDetail() : juce::String() };
    }
};
