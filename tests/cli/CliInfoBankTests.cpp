/*
 * Checks the info command on three inputs: a bank file, a whole-memory backup, and a bank file
 * that cannot be read. Each test builds its data with the data classes, writes it with DataFile
 * into a temporary folder, and reads the tool's JSON report. The report gives names in upper case,
 * free memory in bytes, and one entry per sample, pattern or bank. A damaged header and a damaged
 * sample chunk both end in status 1 with the same header error.
 */
#include "TestSupport.h"
#include "cli/CliRunner.h"

#include "data/AllData.h"
#include "data/DataFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TestSupport;

TEST (CliInfo, DescribesABankFile)
{
    TemporaryFolder temp;
    BankData bank;
    bank.setName ("live");
    bank.setTempo (1333);
    bank.setAudioInThruFx (false);
    bank.getSample (2).setName ("snare");
    bank.getSample (2).resize (1, 16385, 24000.0, false);
    bank.getPattern (4)->setName ("verse");
    bank.getPattern (4)->setSize (2048);
    bank.getEffect().setByte (EffectData::typeByte, 9);
    ASSERT_TRUE (DataFile::write (bank, temp.folder.getChildFile ("b.plvr_bank")));

    // --json stands before the command name here, so it is accepted as a global option.
    auto result = runCli ({ "--json", "info", "b.plvr_bank" }, temp.folder);
    ASSERT_EQ (result.exitCode, 0) << result.err;
    auto json = result.json();
    EXPECT_EQ (json["kind"].toString(), "bank");
    // Names are reported in upper case: "live" becomes LIVE.
    EXPECT_EQ (json["name"].toString(), "LIVE");
    EXPECT_EQ ((int) json["tempo"], 1333);
    EXPECT_FALSE ((bool) json["audioInThruFx"]);
    EXPECT_TRUE ((bool) json["fits"]);
    // The total sample memory is 15335424 bytes, which is 468 blocks of 32768. The 16385-frame
    // mono sample is one frame past a single block, so two blocks, 65536 bytes, are charged.
    EXPECT_EQ ((juce::int64) json["freeSampleMemory"], 15335424 - 65536);
    EXPECT_EQ ((juce::int64) json["freePatternMemory"], 393216 - 15 * 2048 - 4096);
    ASSERT_EQ (json["samples"].size(), 36);
    EXPECT_EQ (json["samples"][2]["name"].toString(), "SNARE");
    EXPECT_EQ ((int) json["samples"][2]["frames"], 16385);
    EXPECT_EQ ((int) json["samples"][2]["sampleRate"], 24000);
    ASSERT_EQ (json["patterns"].size(), 16);
    EXPECT_EQ (json["patterns"][4]["name"].toString(), "VERSE");
    EXPECT_EQ ((int) json["effect"]["type"], 9);

    auto text = runCli ({ "info", "b.plvr_bank" }, temp.folder);
    EXPECT_EQ (text.exitCode, 0);
    EXPECT_TRUE (text.out.contains ("kind: bank"));
    // The text report lists sample names, so "snare" shows as SNARE.
    EXPECT_TRUE (text.out.contains ("name: SNARE"));
}

TEST (CliInfo, DescribesABankMemoryBackup)
{
    TemporaryFolder temp;
    // The swap folder points into the temporary folder only while the AllData in the block exists;
    // it is reset afterwards so later code uses the default again.
    SwapFolder::overrideBaseFolder (temp.folder.getChildFile ("swap"));
    {
        AllData all;
        BankData bank;
        bank.setName ("third");
        bank.getSample (0).setName ("kick");
        bank.getPattern (15)->setName ("outro");
        bank.getEffect().setByte (EffectData::typeByte, 4);
        // Samples 1 to 35 each take one frame more than thirteen 32 KiB blocks, so this bank
        // cannot fit; sample 0 stays empty, holding only its name.
        for (int i = 1; i < SampleSet::numSamples; ++i)
            bank.getSample (i).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);
        // Index 2 is bank C, which the report below lists with letter C.
        ASSERT_TRUE (all.getBankSet().storeFrom (2, bank));
        all.getGlobalData().setField (GlobalData::metronome, 4);
        ASSERT_TRUE (DataFile::write (all, temp.folder.getChildFile ("a.plvr_all")));
    }
    SwapFolder::overrideBaseFolder ({});

    auto result = runCli ({ "--json", "info", "a.plvr_all" }, temp.folder);
    ASSERT_EQ (result.exitCode, 0) << result.err;
    auto json = result.json();
    EXPECT_EQ (json["kind"].toString(), "allData");
    ASSERT_EQ (json["banks"].size(), 8);

    auto first = json["banks"][0];
    EXPECT_EQ (first["letter"].toString(), "A");
    // Untouched banks keep the default name INITBANK and effect type 6.
    EXPECT_EQ (first["name"].toString(), "INITBANK");
    EXPECT_TRUE ((bool) first["fits"]);
    EXPECT_EQ ((int) first["effectType"], 6);

    auto third = json["banks"][2];
    EXPECT_EQ (third["letter"].toString(), "C");
    EXPECT_EQ (third["name"].toString(), "THIRD");
    ASSERT_EQ (third["sampleNames"].size(), 36);
    EXPECT_EQ (third["sampleNames"][0].toString(), "KICK");
    EXPECT_EQ (third["sampleNames"][1].toString(), "INITSMPL");
    ASSERT_EQ (third["patternNames"].size(), 16);
    EXPECT_EQ (third["patternNames"][15].toString(), "OUTRO");
    EXPECT_EQ ((int) third["effectType"], 4);
    EXPECT_FALSE ((bool) third["fits"]);
    EXPECT_EQ (json["banks"][7]["letter"].toString(), "H");
    EXPECT_EQ ((int) json["global"]["fields"]["metronome"], 4);
}

TEST (CliInfo, ABankFileThatIsNotOneFails)
{
    TemporaryFolder temp;
    // The bank file's identifier is followed by two stray bytes and nothing else.
    temp.folder.getChildFile ("broken.plvr_bank").replaceWithText ("3872BnkDxx");
    auto result = runCli ({ "--json", "info", "broken.plvr_bank" }, temp.folder);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (result.json()["error"].toString(), "Error_FileFailedToReadDataSetHeader");
}

TEST (CliInfo, ABankFileWithADamagedSampleChunkFails)
{
    TemporaryFolder temp;
    BankData bank;
    bank.getSample (5).resize (1, 1000, 48000.0, false);
    const auto file = temp.folder.getChildFile ("damaged.plvr_bank");
    ASSERT_TRUE (DataFile::write (bank, file));

    // One sample chunk's id damaged: "3872SmpD" becomes "3872SmpX".
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    auto* begin = static_cast<char*> (bytes.getData());
    const std::string id ("3872SmpD");
    // Finds the first sample chunk identifier in the file; changing its last character (index 7)
    // damages only that chunk.
    auto* at = std::search (begin, begin + bytes.getSize(), id.begin(), id.end());
    ASSERT_NE (at, begin + bytes.getSize());
    at[7] = 'X';
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    auto result = runCli ({ "--json", "info", "damaged.plvr_bank" }, temp.folder);
    EXPECT_EQ (result.exitCode, 1);
    // A damaged sample chunk is reported with the same header error as a truncated file.
    EXPECT_EQ (result.json()["error"].toString(), "Error_FileFailedToReadDataSetHeader");
}
