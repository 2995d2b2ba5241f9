#include "archive/StagedFolder.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
const char* const writeFailedKey = "Error_FileFailedToWrite";
const char* const cannotMakeKey = "Error_FileFailedToOpenToSave";

bool syncToDisk (const juce::File& file)
{
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    const bool synced = ::fsync (descriptor) == 0;
    ::close (descriptor);
    return synced;
}

// Every file below the folder and the folders themselves, so that both the
// contents and the names are on the disk.
bool syncTree (const juce::File& folder)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        if (! syncToDisk (entry.getFile()))
            return false;

    return syncToDisk (folder);
}

bool rename (const juce::File& from, const juce::File& to)
{
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}
}

juce::String StagedFolder::checkTarget (const juce::File& target, bool replaceFiles)
{
    if (target.existsAsFile())
        return "Error_FolderTargetIsFile";

    if (target.isDirectory() && ! replaceFiles)
        return "Error_FolderExists";

    return {};
}

StagedFolder::StagedFolder (const juce::File& targetFolder)
    : target (targetFolder)
{
    const auto parent = target.getParentDirectory();

    if (! parent.createDirectory())
        return;

    staging = parent.getNonexistentChildFile ("." + target.getFileName() + ".partial", {}, false);
    ready = staging.createDirectory().wasOk();
}

StagedFolder::~StagedFolder()
{
    if (staging.isDirectory())
        staging.deleteRecursively();
}

juce::String StagedFolder::publish()
{
    if (! ready || ! syncTree (staging))
        return writeFailedKey;

    if (! target.exists())
    {
        if (! rename (staging, target))
            return cannotMakeKey;

        staging = juce::File();
    }
    else if (auto failure = moveInto (staging, target); failure.isNotEmpty())
    {
        return failure;
    }

    return syncToDisk (target.getParentDirectory()) ? juce::String() : juce::String (writeFailedKey);
}

juce::String StagedFolder::moveInto (const juce::File& folder, const juce::File& destination)
{
    if (! destination.createDirectory())
        return cannotMakeKey;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        const auto moved = destination.getChildFile (file.getFileName());

        if (entry.isDirectory())
        {
            if (auto failure = moveInto (file, moved); failure.isNotEmpty())
                return failure;
        }
        else if (moved.isDirectory() || ! rename (file, moved))
        {
            return cannotMakeKey;
        }
    }

    return syncToDisk (destination) ? juce::String() : juce::String (writeFailedKey);
}
