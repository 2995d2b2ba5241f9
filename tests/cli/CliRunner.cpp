/*
 * Lists the names of a folder's files and subfolders, without going into subfolders, sorted
 * case-sensitively so lists compare reliably.
 */
#include "cli/CliRunner.h"

juce::StringArray folderContents (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
