/*
 * Checks which names the sample file filter lets the browser list. While a FileFormatManager
 * singleton is held, the program's bank, sample and sequence files, MIDI, and WAV or AIFF in any
 * letter case are suitable, and all-data, global, text, MP3 and extensionless files are not.
 * Without that reference no file is suitable, though folders still are.
 */
#include "app/SingletonReference.h"
#include "files/FileFormatManager.h"
#include "files/SampleFileFilter.h"

#include <gtest/gtest.h>

TEST (SampleFileFilter, ListsTheFilesOfTheProgramAndEveryFolderButHidesBackupsAndGlobalData)
{
    const SingletonReference<FileFormatManager> formats;
    const SampleFileFilter filter;
    EXPECT_EQ (filter.getDescription(), "SampleFileFilter");

    // Each row pairs a name with the expected answer. LOUD.WAV and Pad.AIFF show that the
    // extension check ignores case.
    const struct { const char* name; bool listed; } files[] = {
        { "Kit.plvr_bank", true }, { "Kick.plvr_sample", true }, { "Set.plvr_seq", true }, { "Song.mid", true },
        { "loop.wav", true }, { "LOUD.WAV", true }, { "pad.aif", true }, { "Pad.AIFF", true },
        { "All.plvr_all", false }, { "Global.plvr_glob", false }, { "notes.txt", false }, { "take.mp3", false },
        { "noextension", false },
    };
    for (auto& f : files)
        EXPECT_EQ (filter.isFileSuitable (juce::File ("/music").getChildFile (f.name)), f.listed) << f.name;

    // A folder passes even when its name carries the global extension that hides a file of that
    // name.
    EXPECT_TRUE (filter.isDirectorySuitable (juce::File ("/music/Drums.plvr_glob")));
}

TEST (SampleFileFilter, ListsNoFileWithoutTheFileFormatManager)
{
    const SampleFileFilter filter;
    EXPECT_FALSE (filter.isFileSuitable (juce::File ("/music/Kit.plvr_bank")));
    EXPECT_TRUE (filter.isDirectorySuitable (juce::File ("/music")));
}
