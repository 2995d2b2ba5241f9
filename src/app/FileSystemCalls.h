#pragma once

#include <juce_core/juce_core.h>

// The calls of the system that replacing a file needs beyond the
// framework's, each with the full path of the file (on Windows through the
// wide functions, so that every path can be spelt).
namespace FileSystemCalls
{
    // True when something is at the path that is not a regular file: a
    // folder, a device, a pipe, a socket. False for a file and for nothing.
    bool isOtherThanFile (const juce::File& file);

    // True when the folder's entries can be listed: on POSIX systems that
    // takes the rights to read it and to enter it.
    bool canListFolder (const juce::File& folder);

    // Writes what the system holds of the file or folder to the disk.
    bool syncToDisk (const juce::File& file);

    // Hands the file's pages to the disk without waiting for them, so that
    // a later syncToDisk finds most of them written. False when the file
    // cannot be opened.
    bool startSyncToDisk (const juce::File& file);

    // Gives the file the access permissions the other one has, where the
    // system keeps them per file.
    void copyPermissions (const juce::File& from, const juce::File& to);

    // Puts the file from in the place of the file to, in one step: to is
    // never missing, and it has either its old or its new content.
    bool replace (const juce::File& from, const juce::File& to);
}
