#include "app/FileSystemCalls.h"

#include <windows.h>

namespace
{
const wchar_t* widePath (const juce::File& file)
{
    return file.getFullPathName().toWideCharPointer();
}
}

namespace FileSystemCalls
{
bool isOtherThanFile (const juce::File& file)
{
    const auto attributes = GetFileAttributesW (widePath (file));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool canListFolder (const juce::File& folder)
{
    WIN32_FIND_DATAW found {};
    const auto handle = FindFirstFileW (widePath (folder.getChildFile ("*")), &found);

    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;

    FindClose (handle);
    return true;
}

bool syncToDisk (const juce::File& file)
{
    // A folder's entries are kept by the file system's own journal; a
    // folder cannot be flushed.
    if (file.isDirectory())
        return true;

    // Flushing needs a handle that may write.
    const auto handle = CreateFileW (widePath (file), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    const bool synced = FlushFileBuffers (handle) != 0;
    CloseHandle (handle);
    return synced;
}

// The system starts writing on its own; a file that can be opened is enough.
bool startSyncToDisk (const juce::File& file)
{
    return file.existsAsFile();
}

// A new file takes the permissions of the folder it is made in, as the old
// one did.
void copyPermissions (const juce::File&, const juce::File&) {}

bool replace (const juce::File& from, const juce::File& to)
{
    return MoveFileExW (widePath (from), widePath (to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
}
