/*
 * Checks the extract and insert commands, which move a single sample, or the whole set of
 * patterns, between a bank file and a file of its own. The fixture writes song.plvr_bank with a
 * named bank, a 500-frame mono sample at index 2 and a named pattern 15. The read helper loads any
 * data type back from the temporary folder. Further tests show that a bank with no room is refused
 * without its file being touched, and that bad inputs end as failures (status 1) or usage errors
 * (status 2).
 */
#include "TestSupport.h"
#include "cli/CliRunner.h"

#include "data/BankData.h"
#include "data/DataFile.h"
#include "files/DataFileAccess.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
struct CliExtractInsert : ::testing::Test
{
    CliExtractInsert()
    {
        BankData bank;
        bank.setName ("SONG");
        bank.getSample (2).resize (1, 500, 24000.0, false);
        bank.getSample (2).setName ("SNARE");
        bank.getPattern (15)->setName ("LAST");
        EXPECT_TRUE (DataFile::write (bank, file ("song.plvr_bank")));
    }

    juce::File file (const juce::String& name) const { return temp.folder.getChildFile (name); }

    CliResult run (const juce::StringArray& arguments) const { return runCli (arguments, temp.folder); }

    // DataFileAccess::read reports failure as a non-empty message. A failure is flagged by the
    // EXPECT, but the default-constructed data is still returned, so later checks fail on its
    // values instead of crashing.
    template <class Read>
    Read read (const juce::String& name) const
    {
        Read data;
        EXPECT_EQ (DataFileAccess::read (data, file (name)), "");
        return data;
    }

    TemporaryFolder temp;
    ScopedBufferIds ids;
};
}

TEST_F (CliExtractInsert, ExtractsASampleByKeyOrIndexAndThePatternSet)
{
    // Keys are case-insensitive, and d3 is sample 2, as the run by index confirms when it reports
    // key D3 for sample 2.
    auto byKey = run ({ "extract", "song.plvr_bank", "--sample", "d3", "snare.plvr_sample" });
    ASSERT_EQ (byKey.exitCode, 0) << byKey.err;
    EXPECT_EQ (read<SampleData> ("snare.plvr_sample").getName(), "SNARE");
    EXPECT_EQ (read<SampleData> ("snare.plvr_sample").getNumFrames(), 500);

    auto byIndex = run ({ "extract", "song.plvr_bank", "--sample", "2", "again.plvr_sample", "--json" });
    ASSERT_EQ (byIndex.exitCode, 0) << byIndex.err;
    EXPECT_EQ (byIndex.json()["key"].toString(), "D3");
    EXPECT_EQ ((int) byIndex.json()["sample"], 2);
    EXPECT_EQ (read<SampleData> ("again.plvr_sample").getName(), "SNARE");

    auto patterns = run ({ "extract", "song.plvr_bank", "--patterns", "set.plvr_seq" });
    ASSERT_EQ (patterns.exitCode, 0) << patterns.err;
    EXPECT_EQ (read<SequenceSet> ("set.plvr_seq").getPattern (15)->getName(), "LAST");
}

TEST_F (CliExtractInsert, InsertsASampleAndAPatternSetIntoTheBankFile)
{
    SampleData sample;
    sample.resize (2, 300, 48000.0, false);
    sample.setName ("HIHAT");
    ASSERT_TRUE (DataFile::write (sample, file ("hat.plvr_sample")));
    SequenceSet set;
    set.getPattern (0)->setName ("FIRST");
    ASSERT_TRUE (DataFile::write (set, file ("new.plvr_seq")));

    auto sampleRun = run ({ "insert", "song.plvr_bank", "--sample", "B5", "hat.plvr_sample", "--json" });
    ASSERT_EQ (sampleRun.exitCode, 0) << sampleRun.err;
    // With C3 at index 0 and twelve keys per octave, C3 to B3 are 0 to 11, C4 to B4 are 12 to 23,
    // and B5 is 35, the last of the 36 samples.
    EXPECT_EQ ((int) sampleRun.json()["sample"], 35);

    auto patternRun = run ({ "insert", "song.plvr_bank", "--patterns", "new.plvr_seq" });
    ASSERT_EQ (patternRun.exitCode, 0) << patternRun.err;

    const auto bank = read<BankData> ("song.plvr_bank");
    EXPECT_EQ (bank.getName(), "SONG");
    EXPECT_EQ (bank.getSample (35).getName(), "HIHAT");
    EXPECT_EQ (bank.getSample (35).getNumChannels(), 2);
    EXPECT_EQ (bank.getSample (2).getName(), "SNARE");
    EXPECT_EQ (bank.getPattern (0)->getName(), "FIRST");
    // Inserting a pattern set replaces all of the bank's patterns: pattern 15, named LAST before,
    // now has the set's default name. The bank name and the other samples stay as they were.
    EXPECT_EQ (bank.getPattern (15)->getName(), "INITPTRN");
}

TEST_F (CliExtractInsert, ABankWithoutFreeSampleMemoryTakesNoSample)
{
    BankData full;
    // Each sample gets one frame more than thirteen 32 KiB blocks hold (by the reckoning below,
    // 32768 / 4 stereo frames per block), so together they exceed the bank, as the next line
    // asserts.
    for (int i = 0; i < SampleSet::numSamples; ++i)
        full.getSample (i).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);
    ASSERT_LT (full.getFreeSampleMemory(), 0);
    ASSERT_TRUE (DataFile::write (full, file ("full.plvr_bank")));
    // The modification time is kept so the test can show the refused insert never rewrote the
    // file.
    const auto before = file ("full.plvr_bank").getLastModificationTime();
    SampleData one;
    ASSERT_TRUE (DataFile::write (one, file ("one.plvr_sample")));

    auto refused = run ({ "insert", "full.plvr_bank", "--sample", "C3", "one.plvr_sample", "--json" });
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_EQ (refused.json()["error"].toString(), "Error_NoFreeMemoryToLoadSample");
    EXPECT_EQ (file ("full.plvr_bank").getLastModificationTime(), before);

    // Without --json, the same refusal goes to stderr as a readable message.
    auto plain = run ({ "insert", "full.plvr_bank", "--sample", "C3", "one.plvr_sample" });
    EXPECT_EQ (plain.exitCode, 1);
    EXPECT_TRUE (plain.err.contains ("does not have any memory space left")) << plain.err;

    // A sample that needs more than the bank has left is refused too: one
    // block of 32 KiB is free, the sample needs two.
    BankData nearlyFull;
    // 467 full blocks used leaves exactly one block of 32768 bytes, as asserted.
    nearlyFull.getSample (0).resize (2, 467 * 32768 / 4, 48000.0, false);
    ASSERT_EQ (nearlyFull.getFreeSampleMemory(), 32768);
    ASSERT_TRUE (DataFile::write (nearlyFull, file ("nearly.plvr_bank")));
    SampleData two;
    two.resize (2, 32768 / 4 + 1, 48000.0, false);
    ASSERT_TRUE (DataFile::write (two, file ("two.plvr_sample")));

    auto tooLarge = run ({ "insert", "nearly.plvr_bank", "--sample", "C4", "two.plvr_sample", "--json" });
    EXPECT_EQ (tooLarge.exitCode, 1);
    EXPECT_EQ (tooLarge.json()["error"].toString(), "Error_NoFreeMemoryToLoadSample");
    // C4 is sample 12, the target of the refused insert; it is still empty in the file.
    EXPECT_EQ (read<BankData> ("nearly.plvr_bank").getSample (12).getNumFrames(), 0);

    // Sixteen patterns of 65535 bytes need more than a bank's pattern memory.
    SequenceSet huge;
    // Each pattern accepts 65535 bytes on its own; only the sixteen together overflow the bank's
    // pattern memory.
    for (int k = 0; k < SequenceSet::numPatterns; ++k)
        ASSERT_TRUE (huge.getPattern (k)->setSize (65535));
    ASSERT_TRUE (DataFile::write (huge, file ("huge.plvr_seq")));

    auto patterns = run ({ "insert", "nearly.plvr_bank", "--patterns", "huge.plvr_seq", "--json" });
    EXPECT_EQ (patterns.exitCode, 1);
    EXPECT_EQ (patterns.json()["error"].toString(), "Error_NoFreeMemoryToLoadPattern");
}

TEST_F (CliExtractInsert, FailuresAndUsageErrorsHaveTheirOwnExitStatus)
{
    auto missing = run ({ "insert", "song.plvr_bank", "--sample", "C3", "none.plvr_sample", "--json" });
    EXPECT_EQ (missing.exitCode, 1);
    EXPECT_EQ (missing.json()["error"].toString(), "Error_FileTargetFileNotExist");

    // The text begins like a bank file but holds nothing valid after that, so reading fails in the
    // file layer, and extract must not create its output file.
    file ("cut.plvr_bank").replaceWithText ("3872BnkD is all there is");
    auto damaged = run ({ "extract", "cut.plvr_bank", "--patterns", "p.plvr_seq", "--json" });
    EXPECT_EQ (damaged.exitCode, 1);
    EXPECT_TRUE (damaged.json()["error"].toString().startsWith ("Error_File"));
    EXPECT_FALSE (file ("p.plvr_seq").exists());

    // Each run is a usage error: no item option, key C6 past B5, index 36 past 35, and --patterns
    // with no file. Each one must print the usage line.
    for (const auto& arguments : { juce::StringArray { "extract", "song.plvr_bank" },
                                   juce::StringArray { "extract", "song.plvr_bank", "--sample", "C6", "x.plvr_sample" },
                                   juce::StringArray { "extract", "song.plvr_bank", "--sample", "36", "x.plvr_sample" },
                                   juce::StringArray { "insert", "song.plvr_bank", "--patterns" } })
    {
        auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 2) << arguments.joinIntoString (" ");
        EXPECT_TRUE (result.err.contains ("usage: plovara-cli")) << result.err;
    }
}
