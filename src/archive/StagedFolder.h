#pragma once

#include <juce_core/juce_core.h>

// A folder whose files are written beside their target, in a hidden folder
// of the same parent, and put in place only when all of them are complete:
// an export that fails or is cancelled leaves the target as it was.
class StagedFolder
{
public:
    // "Error_FolderExists" when the target exists and may not be replaced,
    // "Error_FolderTargetIsFile" when it is a file; else empty.
    static juce::String checkTarget (const juce::File& target, bool replaceFiles);

    // Makes the hidden folder; isReady() tells whether that worked.
    explicit StagedFolder (const juce::File& target);

    // Removes the hidden folder with whatever it still holds.
    ~StagedFolder();

    StagedFolder (const StagedFolder&) = delete;
    StagedFolder& operator= (const StagedFolder&) = delete;

    bool isReady() const { return ready; }
    const juce::File& getFolder() const { return staging; }

    // Writes a new file of the folder, checking every write and the final
    // size, and lets the system start to put it on the disk while the next
    // file is made (publish waits for all of them). The message key of a
    // failure, or empty.
    static juce::String writeFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content);

    // Flushes every file to the disk, then makes the target out of them: a
    // target that does not exist becomes the folder as a whole; in one that
    // does, the files written replace files of their names and nothing
    // else is touched. The message key of a failure, or empty.
    juce::String publish();

private:
    juce::String moveInto (const juce::File& folder, const juce::File& destination);

    const juce::File target;
    juce::File staging;
    bool ready = false;
};
