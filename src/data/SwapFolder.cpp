#include "data/SwapFolder.h"

#include "data/SwapFolderSystem.h"

#include <atomic>
#include <mutex>

namespace
{
std::mutex folderLock;
std::weak_ptr<SwapFolder> sharedFolder;
juce::File baseFolderOverride;
std::atomic<int> swapFileCounter { 0 };

// The own process id is among them when a folder is prepared: a folder of
// that name was left by an earlier process with the same id.
void clearStaleProcessFolders (const juce::File& baseFolder, int ownPid)
{
    for (const auto& entry : juce::RangedDirectoryIterator (baseFolder, false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();

        if (! name.containsOnly ("0123456789") || name.length() > 9)
            continue;

        const int pid = name.getIntValue();

        if (pid == ownPid || SwapFolderSystem::isDeadProcess (pid))
            SwapFolderSystem::clearProcessFolder (entry.getFile());
    }
}

// Called with the folder lock held.
juce::File chosenBaseFolder()
{
    return baseFolderOverride != juce::File() ? baseFolderOverride : SwapFolder::defaultBaseFolder();
}
}

void SwapFolder::clearStaleFolders()
{
    std::lock_guard<std::mutex> lock (folderLock);

    const auto base = chosenBaseFolder();

    // No own id here: this process may be using its folder already.
    if (SwapFolderSystem::isOwnFolder (base))
        clearStaleProcessFolders (base, -1);
}

void SwapFolder::overrideBaseFolder (const juce::File& folder)
{
    std::lock_guard<std::mutex> lock (folderLock);
    baseFolderOverride = folder;
}

std::shared_ptr<SwapFolder> SwapFolder::forThisProcess()
{
    std::lock_guard<std::mutex> lock (folderLock);

    const auto base = chosenBaseFolder();

    if (auto existing = sharedFolder.lock(); existing != nullptr && existing->folder.getParentDirectory() == base)
        return existing;

    if (! makePrivateFolder (base))
        return nullptr;

    const int pid = SwapFolderSystem::currentProcessId();
    clearStaleProcessFolders (base, pid);

    const auto processFolder = base.getChildFile (juce::String (pid));

    if (! makePrivateFolder (processFolder))
        return nullptr;

    std::shared_ptr<SwapFolder> folder (new SwapFolder (processFolder));
    sharedFolder = folder;
    return folder;
}

SwapFolder::~SwapFolder()
{
    std::lock_guard<std::mutex> lock (folderLock);

    // A successor for the same folder may have been made since the last
    // owner let go; its files live there now.
    if (auto successor = sharedFolder.lock(); successor != nullptr && successor->folder == folder)
        return;

    SwapFolderSystem::clearProcessFolder (folder);
}

juce::File SwapFolder::nextSwapFile() const
{
    return folder.getChildFile (swapFilePrefix + juce::String (swapFileCounter++));
}
