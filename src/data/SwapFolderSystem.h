#pragma once

#include <juce_core/juce_core.h>

// What the swap folder asks of the system it runs on.
namespace SwapFolderSystem
{
    // A real folder of this user's (not a link to one).
    bool isOwnFolder (const juce::File& folder);

    // Removes the swap files in a process's folder, never following a link,
    // then the folder when nothing else is left in it.
    void clearProcessFolder (const juce::File& processFolder);

    // True only when no process with the id runs any more.
    bool isDeadProcess (int pid);

    int currentProcessId();
}
