#include "data/SwapFolderSystem.h"

#include "data/SwapFolder.h"

#include <windows.h>

namespace
{
DWORD attributesOf (const juce::File& file)
{
    return GetFileAttributesW (file.getFullPathName().toWideCharPointer());
}

// A junction or a symbolic link is a reparse point: never followed.
bool isRealFolder (DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

bool isRegularFile (DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}
}

namespace SwapFolderSystem
{
// The user's temporary folder is private to the user: what is made in it
// inherits its permissions.
bool isOwnFolder (const juce::File& folder)
{
    return isRealFolder (attributesOf (folder));
}

void clearProcessFolder (const juce::File& processFolder)
{
    if (! isOwnFolder (processFolder))
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (processFolder, false, SwapFolder::swapFilePrefix + "*",
                                                             juce::File::findFiles))
        SwapFolder::removeSwapFile (entry.getFile());

    // Fails while anything else is left in it.
    RemoveDirectoryW (processFolder.getFullPathName().toWideCharPointer());
}

bool isDeadProcess (int pid)
{
    if (pid <= 0)
        return false;

    const auto process = OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD) pid);

    // No such process; one that this user may not look at is someone else's.
    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;

    DWORD exitCode = 0;
    const bool ended = GetExitCodeProcess (process, &exitCode) != 0 && exitCode != STILL_ACTIVE;
    CloseHandle (process);
    return ended;
}

int currentProcessId()
{
    return (int) GetCurrentProcessId();
}
}

juce::File SwapFolder::defaultBaseFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plovara");
}

bool SwapFolder::makePrivateFolder (const juce::File& folder)
{
    const auto* path = folder.getFullPathName().toWideCharPointer();

    if (CreateDirectoryW (path, nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;

    return SwapFolderSystem::isOwnFolder (folder);
}

bool SwapFolder::removeSwapFile (const juce::File& file)
{
    const auto attributes = attributesOf (file);

    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;

    return isRegularFile (attributes) && DeleteFileW (file.getFullPathName().toWideCharPointer()) != 0;
}
