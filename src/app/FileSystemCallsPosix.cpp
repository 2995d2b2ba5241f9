/*
 * POSIX forms of the file system calls, each handing the path's UTF-8 bytes to the system.
 */
#include "app/FileSystemCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// stat follows symbolic links, so a link is judged by what it points at. It returns false when
// nothing is there, which isOtherThanFile reads as no obstacle.
bool statOf (const juce::File& file, struct stat& info)
{
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0;
}
}

namespace FileSystemCalls
{
bool isOtherThanFile (const juce::File& file)
{
    struct stat info {};
    return statOf (file, info) && ! S_ISREG (info.st_mode);
}

bool canListFolder (const juce::File& folder)
{
    return ::access (folder.getFullPathName().toRawUTF8(), R_OK | X_OK) == 0;
}

bool syncToDisk (const juce::File& file)
{
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    const bool synced = ::fsync (descriptor) == 0;
    ::close (descriptor);
    return synced;
}

bool startSyncToDisk (const juce::File& file)
{
#if defined (__linux__)
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    // Offset 0 with length 0 covers the whole file to its end. The call only starts the writing
    // and does not wait for it.
    const bool started = ::sync_file_range (descriptor, 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
    ::close (descriptor);
    return started;
#else
    return file.existsAsFile();
#endif
}

void copyPermissions (const juce::File& from, const juce::File& to)
{
    struct stat info {};

    // The 07777 mask keeps the permission bits along with setuid, setgid and sticky, and drops the
    // file type bits. Nothing changes when from cannot be examined.
    if (statOf (from, info))
        ::chmod (to.getFullPathName().toRawUTF8(), info.st_mode & 07777);
}

bool replace (const juce::File& from, const juce::File& to)
{
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}
}
