#include "library/LibraryTestCollection.h"

#include "app/Exception.h"
#include "library/LibraryIndex.h"
#include "library/LibraryScanner.h"
#include "library/SqliteStatement.h"

#include <gtest/gtest.h>

namespace
{
struct LibraryIndexTest : ::testing::Test
{
    LibraryIndexTest() { index.addFolder (collection.folder); }

    LibraryScanner::Result scan (const LibraryScanner::ProgressCallback& progress = [] (double, const juce::String&) {})
    {
        return scanInto (index, progress);
    }

    static LibraryScanner::Result scanInto (LibraryIndex& target, const LibraryScanner::ProgressCallback& progress
                                                                      = [] (double, const juce::String&) {})
    {
        std::atomic<bool> cancel { false };
        return LibraryScanner (target).scan (progress, cancel);
    }

    std::vector<LibraryIndex::Found> search (const juce::String& text, int kind = -1)
    {
        LibraryIndex::Query query;
        query.text = text;
        query.kind = kind;
        return index.search (query);
    }

    static juce::StringArray placesOf (const std::vector<LibraryIndex::Found>& found)
    {
        juce::StringArray places;
        for (auto& f : found)
            places.add (juce::File (f.path).getFileName() + " " + juce::String (f.item.bank) + " " + juce::String (f.item.slot));
        return places;
    }

    LibraryTestCollection collection;
    juce::File indexFile = collection.temp.folder.getChildFile (LibraryIndex::fileName);
    LibraryIndex index { indexFile };
};
}

TEST_F (LibraryIndexTest, FindsTheSameAudioInAWaveABankFileAndABackup)
{
    const auto result = scan();
    EXPECT_EQ (result.filesRead, 3);
    EXPECT_TRUE (result.damagedFiles.empty());

    // By part of the name in any case; names that start with it first, by
    // name in any case, then by place.
    EXPECT_EQ (placesOf (search ("nar")), juce::StringArray ({ "drums.plvr_bank -1 2", "snare.wav -1 -1" }));
    EXPECT_EQ (placesOf (search ("sn")), juce::StringArray ({ "drums.plvr_bank -1 2", "snare.wav -1 -1", "backup.plvr_all 1 5" }));

    const auto kick = search ("KICK");
    ASSERT_EQ (kick.size(), 1u);
    EXPECT_EQ (kick[0].bankName, "DRUMS");
    EXPECT_EQ (kick[0].item.sampleRate, 24000);
    EXPECT_EQ (kick[0].item.channels, 2);
    EXPECT_EQ (kick[0].item.frames, 100);
    EXPECT_EQ (kick[0].item.parameters, "64,101,0,0,64,127,20,1200,0,0,0,1,0,0");

    // By kind, rate, length and bank.
    EXPECT_EQ (placesOf (search ("", (int) LibraryItem::Kind::bank)).size(), 9);
    EXPECT_EQ (placesOf (search ("groove", (int) LibraryItem::Kind::pattern)), juce::StringArray ({ "drums.plvr_bank -1 3" }));
    LibraryIndex::Query query;
    query.sampleRate = 24000;
    EXPECT_EQ (placesOf (index.search (query)), juce::StringArray ({ "drums.plvr_bank -1 0" }));
    query = {};
    query.minSeconds = 0.005;
    query.maxSeconds = 0.007;
    EXPECT_EQ (placesOf (index.search (query)).size(), 3);
    query = {};
    query.bankName = "spring";
    query.kind = (int) LibraryItem::Kind::sample;
    EXPECT_EQ (placesOf (index.search (query)), juce::StringArray ({ "backup.plvr_all 1 5" }));

    // The snare is the same audio in all three places; the kick is alone.
    const auto groups = index.findDuplicates();
    ASSERT_EQ (groups.size(), 1u);
    EXPECT_EQ (placesOf (groups[0]), juce::StringArray ({ "backup.plvr_all 1 5", "drums.plvr_bank -1 2", "snare.wav -1 -1" }));
    EXPECT_EQ (placesOf (index.findByFingerprint (kick[0].item.fingerprint)), juce::StringArray ({ "drums.plvr_bank -1 0" }));
}

TEST_F (LibraryIndexTest, RescansReadOnlyWhatChangedAndDropWhatIsGone)
{
    scan();
    auto again = scan();
    EXPECT_EQ (again.filesRead, 0);
    EXPECT_EQ (again.filesUnchanged, 3);

    // A changed bank file is read again; the renamed WAV is found under its
    // new name only; the removed backup leaves the index.
    BankData bank;
    bank.getSample (0).resize (1, 10, 48000.0, false);
    bank.getSample (0).setName ("CHANGED");
    ASSERT_TRUE (DataFile::write (bank, collection.bankFile()));
    ASSERT_TRUE (collection.waveFile().moveFileTo (collection.folder.getChildFile ("snare2.wav")));
    ASSERT_TRUE (collection.backupFile().deleteFile());

    again = scan();
    EXPECT_EQ (again.filesRead, 2);
    EXPECT_EQ (again.filesRemoved, 2);
    EXPECT_TRUE (search ("kick").empty());
    EXPECT_EQ (search ("changed").size(), 1u);
    EXPECT_EQ (placesOf (search ("snare")), juce::StringArray ({ "snare2.wav -1 -1" }));

    // A removed folder takes its files along. The trigram index holds just
    // the names of what is left (its check fails otherwise).
    EXPECT_TRUE (index.removeFolder (collection.folder));
    EXPECT_TRUE (index.getFiles().empty());
    EXPECT_NO_THROW (index.getDatabase().execute ("INSERT INTO item_names (item_names, rank) VALUES ('integrity-check', 1)"));
}

TEST_F (LibraryIndexTest, SearchesAnswerAlikeThroughTheTrigramsAndInOrderOfName)
{
    scan();
    const auto names = [this] (const juce::String& text, int limit = 4)
    {
        LibraryIndex::Query query;
        query.text = text;
        query.limit = limit;
        juce::StringArray found;
        for (auto& f : index.search (query))
            found.add (f.item.name);
        return found;
    };
    EXPECT_EQ (names ("nar"), juce::StringArray ({ "SNARE", "snare" }));

    // So many names hold "nar" that the trigrams give way to a walk in
    // order of name, which stops at the limit.
    std::vector<LibraryItem> many;
    for (int n = 0; n < 2100; ++n)
    {
        LibraryItem item;
        item.slot = n % 36;
        item.name = "ZNAR" + juce::String (n).paddedLeft ('0', 4);
        many.push_back (item);
    }
    index.storeFile ("/elsewhere/many.plvr_bank", { 1, 1, {} }, many);

    EXPECT_EQ (names ("nar"), juce::StringArray ({ "SNARE", "snare", "ZNAR0000", "ZNAR0001" }));
    EXPECT_EQ (names ("AR"), juce::StringArray ({ "SNARE", "snare", "ZNAR0000", "ZNAR0001" }));
    EXPECT_EQ (names ("nar20"), juce::StringArray ({ "ZNAR2000", "ZNAR2001", "ZNAR2002", "ZNAR2003" }));
    EXPECT_EQ (names ("znar0"), juce::StringArray ({ "ZNAR0000", "ZNAR0001", "ZNAR0002", "ZNAR0003" }));
    EXPECT_EQ (names ("nar", 3000).size(), 2102);
    // % and _ are letters like any other.
    EXPECT_TRUE (names ("n_r").isEmpty());
    EXPECT_TRUE (names ("n%").isEmpty());
}

TEST_F (LibraryIndexTest, AConnectionSeesWhatAnotherWroteAfterReadingPartOfAnAnswer)
{
    scan();
    LibraryIndex other (indexFile);

    // Counting reads one row of an answer; the statement must hold no view
    // of the index afterwards.
    EXPECT_EQ (index.countItems (LibraryItem::Kind::sample), 3);
    LibraryItem item;
    item.name = "LATER";
    other.storeFile ("/elsewhere/later.plvr_sample", { 1, 1, {} }, { item });

    EXPECT_EQ (search ("later").size(), 1u);
    EXPECT_EQ (index.countItems (LibraryItem::Kind::sample), 4);
}

TEST (LibraryIndexSchema, AnIndexOfTheFirstVersionIsBroughtUpToDateWithItsNamesSearchable)
{
    TestSupport::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile (LibraryIndex::fileName);
    {
        SqliteDatabase first (file, "Error_LibraryFailedToOpen");
        first.execute (
            "CREATE TABLE folders (path TEXT NOT NULL PRIMARY KEY) WITHOUT ROWID;"
            "CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,"
            "                    modified INTEGER NOT NULL, problem TEXT);"
            "CREATE TABLE items (id INTEGER PRIMARY KEY, file INTEGER NOT NULL, kind INTEGER NOT NULL,"
            "                    bank INTEGER, slot INTEGER, name TEXT NOT NULL, rate INTEGER, channels INTEGER,"
            "                    frames INTEGER, parameters TEXT, tempo INTEGER, length INTEGER, notes INTEGER,"
            "                    fingerprint BLOB);"
            "CREATE INDEX items_by_file ON items (file);"
            "CREATE INDEX items_by_fingerprint ON items (fingerprint) WHERE kind IN (1, 3);"
            "INSERT INTO folders VALUES ('/music');"
            "INSERT INTO files VALUES (7, '/music/snare.plvr_sample', 100, 5, NULL);"
            "INSERT INTO items (file, kind, name, rate, channels, frames) VALUES (7, 1, 'SNARE', 48000, 1, 300);"
            "PRAGMA user_version = 1;");
    }

    LibraryIndex index (file);
    EXPECT_FALSE (index.wasRebuilt());
    EXPECT_EQ (index.getDatabase().queryInteger ("PRAGMA user_version"), LibraryIndex::schemaVersion);
    EXPECT_EQ (index.getFolders(), juce::StringArray ({ "/music" }));

    LibraryIndex::Query query;
    query.text = "nar";
    const auto found = index.search (query);
    ASSERT_EQ (found.size(), 1u);
    EXPECT_EQ (found[0].path, "/music/snare.plvr_sample");
}

TEST_F (LibraryIndexTest, DamagedVanishingAndUnlistableInputsLeaveTheRestIndexed)
{
    scan();

    // A backup cut short is listed as damaged, with what the program says
    // of it, and nothing of it is found any more.
    juce::MemoryBlock bytes;
    collection.backupFile().loadFileAsData (bytes);
    const auto before = bytes.getSize() / 2;
    collection.backupFile().replaceWithData (bytes.getData(), before);

    // A file that goes away while the scan is on is gone, not damaged.
    const auto vanishing = collection.folder.getChildFile ("vanishing.wav");
    LibraryTestCollection::writeWave (vanishing);

    const auto result = scan ([&] (double, const juce::String& file) { if (file == vanishing.getFullPathName()) vanishing.deleteFile(); });
    ASSERT_EQ (result.damagedFiles.size(), 1u);
    EXPECT_EQ (result.damagedFiles[0].first, collection.backupFile().getFullPathName());
    EXPECT_EQ (result.damagedFiles[0].second, "Error_FileFailedToReadDataSetHeader");
    EXPECT_EQ (placesOf (search ("sn")), juce::StringArray ({ "drums.plvr_bank -1 2", "snare.wav -1 -1" }));
    EXPECT_EQ (index.getFiles().count (vanishing.getFullPathName()), 0u);

    // The files stay untouched.
    EXPECT_EQ (collection.backupFile().getSize(), (juce::int64) before);

    // A folder that cannot be listed (here: gone, as a drive that is not
    // mounted) is reported, and what the index holds of it stays.
    const auto moved = collection.temp.folder.getChildFile ("elsewhere");
    ASSERT_TRUE (collection.folder.moveFileTo (moved));
    const auto unlisted = scan();
    ASSERT_EQ (unlisted.unreadableFolders.size(), 1u);
    EXPECT_EQ (unlisted.unreadableFolders[0].second, "Error_LibraryFolderNotFound");
    EXPECT_EQ (unlisted.filesRemoved, 0);
    EXPECT_EQ (search ("kick").size(), 1u);
}

TEST_F (LibraryIndexTest, ADatabaseOfANewerVersionIsRefusedAndLeftAsItIs)
{
    index.getDatabase().execute (("PRAGMA user_version = " + juce::String (LibraryIndex::schemaVersion + 1) + "; PRAGMA wal_checkpoint(TRUNCATE)").toRawUTF8());
    juce::MemoryBlock before;
    indexFile.loadFileAsData (before);

    try
    {
        LibraryIndex newer (indexFile);
        FAIL() << "a newer index was opened";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_LibraryNewerVersion");
    }

    juce::MemoryBlock after;
    indexFile.loadFileAsData (after);
    EXPECT_EQ (after, before);
}

TEST_F (LibraryIndexTest, ADamagedDatabaseIsSetAsideAndBuiltAnewWithItsFolders)
{
    // An index of its own, closed before it is damaged: an index file that
    // is open cannot be written by another on every system.
    const auto damagedFile = collection.temp.folder.getChildFile ("damaged.sqlite");
    juce::int64 pageSize = 0;
    {
        LibraryIndex damaged (damagedFile);
        damaged.addFolder (collection.folder);
        scanInto (damaged);
        damaged.getDatabase().execute ("PRAGMA wal_checkpoint(TRUNCATE)");
        pageSize = damaged.getDatabase().queryInteger ("PRAGMA page_size");
    }

    // Garbage over the pages after the schema: the folder list survives.
    {
        juce::FileOutputStream out (damagedFile);
        ASSERT_TRUE (out.setPosition (pageSize * 2));
        out.writeRepeatedByte (0x5A, (size_t) pageSize * 3);
    }
    LibraryIndex rebuilt (damagedFile);
    EXPECT_TRUE (rebuilt.wasRebuilt());
    EXPECT_TRUE (juce::File (damagedFile.getFullPathName() + LibraryIndex::damagedSuffix).existsAsFile());
    EXPECT_EQ (rebuilt.getFolders(), juce::StringArray ({ collection.folder.getFullPathName() }));
    EXPECT_TRUE (rebuilt.getFiles().empty());

    // A file that is no database at all.
    const auto notADatabase = collection.temp.folder.getChildFile ("other.sqlite");
    notADatabase.replaceWithText ("not a database");
    LibraryIndex fromNothing (notADatabase);
    EXPECT_TRUE (fromNothing.wasRebuilt());
    EXPECT_TRUE (fromNothing.getFolders().isEmpty());
    EXPECT_EQ (fromNothing.getDatabase().queryInteger ("PRAGMA user_version"), LibraryIndex::schemaVersion);
}
