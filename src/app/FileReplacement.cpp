#include "app/FileReplacement.h"

#include "app/FileSystemCalls.h"
#include "app/ForwardingOutputStream.h"

namespace
{
const char* const notAFileKey = "Error_FileTargetIsNotFile";
const char* const writeFailedKey = "Error_FileFailedToWrite";
const char* const cannotReplaceKey = "Error_FileFailedToOpenToSave";

// Longer chains are loops, as the system itself counts them.
constexpr int maximumLinkHops = 40;

// Writes the content through a stream that notices failed and short writes.
juce::String writeChecked (const juce::File& temporary, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    juce::FileOutputStream out (temporary);

    if (! out.openedOk())
        return cannotReplaceKey;

    ForwardingOutputStream checked (out);
    const bool wrote = writeContent (checked);
    out.flush();

    // A short write (a full disk, a size limit) does not always show in the
    // stream's status, but it does in the size of the file.
    const bool complete = wrote && ! checked.anyWriteFailed() && out.getStatus().wasOk()
                       && temporary.getSize() == checked.getFurthestPosition();
    return complete ? juce::String() : juce::String (writeFailedKey);
}
}

namespace FileReplacement
{
juce::File resolveLinks (const juce::File& target)
{
    auto file = target;

    for (int hop = 0; hop < maximumLinkHops && file.isSymbolicLink(); ++hop)
        file = file.getLinkedTarget();

    return file;
}

juce::String checkReplaceable (const juce::File& target)
{
    return FileSystemCalls::isOtherThanFile (resolveLinks (target)) ? juce::String (notAFileKey) : juce::String();
}

Result write (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent,
              Durability durability)
{
    if (auto refused = checkReplaceable (target); refused.isNotEmpty())
        return { refused };

    const auto file = resolveLinks (target);

    // The temporary file deletes itself unless it was renamed over the file.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    if (auto failure = writeChecked (temporary.getFile(), writeContent); failure.isNotEmpty())
        return { failure };

    if (durability == Durability::flushedToDisk && ! FileSystemCalls::syncToDisk (temporary.getFile()))
        return { writeFailedKey };

    FileSystemCalls::copyPermissions (file, temporary.getFile());

    if (! FileSystemCalls::replace (temporary.getFile(), file))
        return { cannotReplaceKey };

    return {};
}
}
