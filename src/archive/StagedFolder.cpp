#include "archive/StagedFolder.h"

#include "app/FileSystemCalls.h"
#include "app/ForwardingOutputStream.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
const char* const writeFailedKey = "Error_FileFailedToWrite";
constexpr size_t parallelSyncs = 8;
const char* const cannotMakeKey = "Error_FileFailedToOpenToSave";

// Every file below the folder and the folders themselves, so that both the
// contents and the names are on the disk. The waits run side by side: the
// file system then puts many files on the disk in one go, where one wait
// after the other would cost a commit of its journal each.
bool syncTree (const juce::File& folder)
{
    std::vector<juce::File> entries { folder };

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        entries.push_back (entry.getFile());

    std::atomic<size_t> next { 0 };
    std::atomic<bool> synced { true };
    const auto syncSome = [&]
    {
        for (size_t i = next++; i < entries.size(); i = next++)
            if (! FileSystemCalls::syncToDisk (entries[i]))
                synced = false;
    };

    std::vector<std::thread> helpers;
    for (size_t i = 1; i < std::min<size_t> (parallelSyncs, entries.size()); ++i)
        helpers.emplace_back (syncSome);

    syncSome();

    for (auto& helper : helpers)
        helper.join();

    return synced;
}
}

juce::String StagedFolder::writeFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content)
{
    juce::int64 size = 0;
    {
        // A new file: the stream's truncate() would wait for the disk.
        if (file.exists())
            return cannotMakeKey;

        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return cannotMakeKey;

        // The stream's own flush would wait for the disk at every file.
        ForwardingOutputStream checked (out);

        if (! content (checked) || checked.anyWriteFailed() || ! out.getStatus().wasOk())
            return writeFailedKey;

        size = checked.getFurthestPosition();
    }

    // A short write (a full disk, a size limit) shows in the file's size.
    if (file.getSize() != size || ! FileSystemCalls::startSyncToDisk (file))
        return writeFailedKey;

    return {};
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
        if (! FileSystemCalls::replace (staging, target))
            return cannotMakeKey;

        staging = juce::File();
    }
    else if (auto failure = moveInto (staging, target); failure.isNotEmpty())
    {
        return failure;
    }

    return FileSystemCalls::syncToDisk (target.getParentDirectory()) ? juce::String() : juce::String (writeFailedKey);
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
        else if (moved.isDirectory() || ! FileSystemCalls::replace (file, moved))
        {
            return cannotMakeKey;
        }
    }

    return FileSystemCalls::syncToDisk (destination) ? juce::String() : juce::String (writeFailedKey);
}
