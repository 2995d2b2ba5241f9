/*
 * Tests that BackupFileReader can read an all-data backup file bank by bank, and that DataComparer
 * then finds the same differences against in-memory AllData as reading the whole file would. The
 * fixture gives every bank its own name and one sample whose length depends on the bank, and sets
 * the metronome. compareFileWithAll opens the reader, returns its error key on failure, and
 * otherwise compares the file with an AllDataBankSource over the in-memory data. Further tests
 * cover global data written before the banks, a bank set that holds only two banks, a truncated
 * file and a file that is not a backup.
 */
#include "TestSupport.h"

#include "compare/BackupFileReader.h"
#include "compare/DataComparer.h"
#include "data/AllData.h"
#include "data/DataFile.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace
{
struct Backups : ::testing::Test
{
    Backups()
    {
        // Bank i gets a mono sample on key i of 100 + i frames at 48 kHz, so no two banks are
        // equal and a bank read in the wrong place would show up as a difference.
        for (int i = 0; i < BankSet::numBanks; ++i)
        {
            BankData bank;
            bank.setName ("BANK" + juce::String (i));
            bank.getSample (i).resize (1, 100 + i, 48000.0, false);
            all.getBankSet().storeFrom (i, bank);
        }
        all.getGlobalData().setField (GlobalData::metronome, 4);
    }

    juce::String compareFileWithAll (const juce::File& file, Comparison& out)
    {
        BackupFileReader reader (file);
        // open returns an empty string on success and an error key otherwise; on failure no
        // comparison is made, and out keeps whatever it held.
        if (auto failure = reader.open(); failure.isNotEmpty())
            return failure;

        AllDataBankSource memory (all);
        // Returns the comparer's error key, or an empty string, and fills out with the
        // differences.
        return comparer.compareBackups (reader, memory, out);
    }

    TestSupport::ScopedBufferIds ids;
    TestSupport::ScopedUserFolders folders;
    TestSupport::TemporaryFolder temp;
    StringTable strings { "ParameterStrings" };
    DataComparer comparer { strings };
    // The in-memory AllData is built with BankStorage::memory.
    AllData all { BankStorage::memory };
};

TEST_F (Backups, ReadBankByBankTheyHoldWhatTheWholeFileHolds)
{
    const auto file = temp.folder.getChildFile ("all.plvr_all");
    ASSERT_TRUE ((bool) DataFile::write (all, file));

    Comparison out;
    EXPECT_EQ (compareFileWithAll (file, out), "");
    EXPECT_TRUE (out.isEmpty());

    // These changes are made after the file was written, so the file keeps tempo 1200 in bank 6
    // and metronome 4; exactly two differences are expected, the bank's first and the global data
    // last.
    BankData changed;
    all.getBankSet().loadInto (6, changed);
    changed.setTempo (1300);
    all.getBankSet().storeFrom (6, changed);
    all.getGlobalData().setField (GlobalData::metronome, 1);

    EXPECT_EQ (compareFileWithAll (file, out), "");
    ASSERT_EQ (out.size(), 2);
    EXPECT_EQ (out[0].place.bank, 6);
    EXPECT_EQ (out[0].parameterKey, "tempo");
    EXPECT_EQ (out[1].place.kind, ItemPlace::Kind::globalData);
}

// The global data before the banks, and a bank set of two banks: as when
// the whole file is read, the missing banks are default banks.
TEST_F (Backups, GlobalDataFirstAndMissingBanks)
{
    GlobalData global;
    global.setField (GlobalData::metronome, 4);
    BankData first, second;
    all.getBankSet().loadInto (0, first);
    all.getBankSet().loadInto (1, second);

    juce::MemoryOutputStream bytes;
    // The all-data size counts the global chunk, 32 bytes for the bank set's own header, and both
    // banks.
    ChunkWriter allHeader { AllData::chunkId, global.getChunkSize() + 32 + first.getChunkSize() + second.getChunkSize(), 0, 3, 0, 2, 0 };
    ChunkWriter setHeader { BankSet::chunkId, first.getChunkSize() + second.getChunkSize(), 0, 3, 0, 2, 0 };
    // Written in this order: all-data header, global data, bank-set header, then the two banks;
    // the global data comes before the banks.
    allHeader.writeTo (bytes);
    global.writeTo (bytes);
    setHeader.writeTo (bytes);
    first.writeTo (bytes);
    second.writeTo (bytes);

    const auto file = temp.folder.getChildFile ("short.plvr_all");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));

    // Banks 2 onward are reset to defaults in memory, because the reader yields default banks for
    // the banks missing from the file.
    BankData empty;
    for (int i = 2; i < BankSet::numBanks; ++i)
        all.getBankSet().storeFrom (i, empty);

    Comparison out;
    EXPECT_EQ (compareFileWithAll (file, out), "");
    EXPECT_TRUE (out.isEmpty());
}

TEST_F (Backups, AFileCutShortIsRefused)
{
    const auto file = temp.folder.getChildFile ("cut.plvr_all");
    ASSERT_TRUE ((bool) DataFile::write (all, file));

    juce::MemoryBlock whole;
    file.loadFileAsData (whole);
    // Drops the last 100 bytes, so the reader fails while reading a bank-set header.
    file.replaceWithData (whole.getData(), whole.getSize() - 100);

    Comparison out;
    EXPECT_EQ (compareFileWithAll (file, out), "Error_FileFailedToReadDataSetHeader");

    // Plain text is not a chunk at all, so this gives a different error key from the truncated
    // file.
    file.replaceWithText ("not a backup");
    EXPECT_EQ (compareFileWithAll (file, out), "Error_FileUnsupportedChunk");
}
}
