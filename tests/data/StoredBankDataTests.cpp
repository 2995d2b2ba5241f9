/*
 * Tests how a set of eight stored banks keeps each bank in a swap file under a per-process folder,
 * and falls back to memory when that folder cannot be made or is refused. A fixture points the
 * swap base folder into a temporary folder before each test body and undoes the override
 * afterwards, so every BankSet or AllData a test builds uses that base. The tests check the
 * folder's modes and the clearing of stale folders. They also cover storing, loading, swapping and
 * copying banks of either kind, how failures leave the data in place, and the byte layout of the
 * all-data file.
 */
#include "TestSupport.h"

#include "app/Exception.h"
#include "data/AllData.h"
#include "data/DataFile.h"
#include "data/SwapFolderSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#ifndef _WIN32
 #include <sys/stat.h>
 #include <unistd.h>
#endif

using namespace TestSupport;

namespace
{
// Points the swap folder at a folder of the test's own.
struct SwapFolderFixture : public ::testing::Test
{
    TemporaryFolder temp;
    // The base lies one level inside the temporary folder, so a test can plant a file or a link in
    // its place before a set is built.
    juce::File base = temp.folder.getChildFile ("swap");

    // Runs before the test body, so every set the test builds uses this base unless the test
    // overrides it again.
    SwapFolderFixture() { SwapFolder::overrideBaseFolder (base); }
    // Undoes the override with an empty juce::File when the test ends.
    ~SwapFolderFixture() override { SwapFolder::overrideBaseFolder ({}); }

    // Each process gets its own folder under the base, named by its process id in decimal.
    juce::File processFolder() const { return base.getChildFile (juce::String (SwapFolderSystem::currentProcessId())); }
};

#ifndef _WIN32
// Uses lstat so that a symbolic link's own mode is read rather than its target's. The mask keeps
// the set-id and sticky bits too, so 0700 means exactly owner read, write and execute and nothing
// more.
int modeOf (const juce::File& file)
{
    struct stat info;
    lstat (file.getFullPathName().toRawUTF8(), &info);
    return (int) (info.st_mode & 07777);
}
#endif

// Counts the banks backed by a swap file: 8 means every bank got one, 0 means none did.
int countFileBased (const BankSet& set)
{
    int n = 0;
    for (int i = 0; i < BankSet::numBanks; ++i)
        n += dynamic_cast<FileBasedStoredBankData*> (&set.getBank (i)) != nullptr ? 1 : 0;
    return n;
}

// Changes just enough of a default bank for a store and load to be told apart from it: the bank
// name, the first sample's name and length, the first pattern's name and the effect type. Names
// read back upper-cased, so "one" becomes "ONE".
void fillBank (BankData& bank, const juce::String& name, int frames)
{
    bank.setName (name);
    bank.getSample (0).setName (name + "S");
    // One channel at 48 kHz; the frame count is what the tests read back to tell banks apart.
    bank.getSample (0).resize (1, frames, 48000.0, false);
    bank.getPattern (0)->setName (name + "P");
    bank.getEffect().setByte (EffectData::typeByte, 3);
}
}

using SwapFolderTest = SwapFolderFixture;
using StoredBankTest = SwapFolderFixture;

TEST_F (SwapFolderTest, EightSwapFilesInAPrivateProcessFolderRemovedWithTheSet)
{
    {
        BankSet set;
        EXPECT_EQ (countFileBased (set), 8);
       #ifndef _WIN32
        EXPECT_EQ (modeOf (base), 0700);
        EXPECT_EQ (modeOf (processFolder()), 0700);
       #endif

        for (int i = 0; i < BankSet::numBanks; ++i)
        {
            auto& bank = static_cast<FileBasedStoredBankData&> (set.getBank (i));
            EXPECT_EQ (bank.getSwapFile().getParentDirectory(), processFolder());
            EXPECT_TRUE (bank.getSwapFile().getFileName().startsWith ("tempBank_"));
            // A fresh swap file holds a default bank, so its size is exactly one default bank
            // chunk.
            EXPECT_EQ (bank.getSwapFile().getSize(), BankData().getChunkSize());
            EXPECT_EQ (bank.getInformation().bankName, "INITBANK");
        }
        EXPECT_TRUE (set.allFit());
    }
    // Destroying the set removes the process folder but leaves the shared base in place.
    EXPECT_FALSE (processFolder().exists());
    EXPECT_TRUE (base.isDirectory());
}

TEST_F (SwapFolderTest, AFolderThatCannotBeMadeLeavesEveryBankInMemory)
{
    // A plain file named "plain" stands where the new base's parent must be, so no swap folder can
    // be created beneath it.
    base.getParentDirectory().getChildFile ("plain").replaceWithText ("x");
    SwapFolder::overrideBaseFolder (base.getParentDirectory().getChildFile ("plain").getChildFile ("swap"));

    AllData all;
    // No bank gets a swap file, yet the data is valid and the banks keep working in memory.
    EXPECT_EQ (countFileBased (all.getBankSet()), 0);
    EXPECT_TRUE (all.isValid());

    BankData bank;
    fillBank (bank, "mem", 10);
    EXPECT_TRUE (all.getBankSet().storeFrom (2, bank));
    BankData back;
    EXPECT_TRUE (all.getBankSet().loadInto (2, back));
    EXPECT_EQ (back.getName(), "MEM");
}

#ifndef _WIN32 // file size limits, modes, owners and links of POSIX
TEST_F (SwapFolderTest, AnUnsafeFolderIsRefused)
{
    // A link planted where the folder should be.
    auto target = temp.folder.getChildFile ("elsewhere");
    target.createDirectory();
    // The base becomes a link to another folder; the set must not use it, and nothing may appear
    // in the link's target.
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), base.getFullPathName().toRawUTF8()), 0);
    {
        BankSet set;
        EXPECT_EQ (countFileBased (set), 0);
    }
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    base.deleteFile();

    // A plain file stays where it is.
    base.replaceWithText ("mine");
    {
        BankSet set;
        EXPECT_EQ (countFileBased (set), 0);
    }
    EXPECT_EQ (base.loadFileAsString(), "mine");
    base.deleteFile();

    // A folder of another user.
    if (geteuid() == 0)
    {
        base.createDirectory();
        // Hands the folder to another user and group id; a folder the user does not own is
        // refused.
        ASSERT_EQ (chown (base.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        BankSet set;
        EXPECT_EQ (countFileBased (set), 0);
    }
}
#endif

#ifndef _WIN32 // file size limits, modes, owners and links of POSIX
TEST_F (SwapFolderTest, AFolderOpenToOthersIsNarrowedToTheUser)
{
    base.createDirectory();
    // The folder exists but is open to everyone; the set narrows it to the owner and uses it
    // instead of refusing it.
    chmod (base.getFullPathName().toRawUTF8(), 0777);

    BankSet set;
    EXPECT_EQ (countFileBased (set), 8);
    EXPECT_EQ (modeOf (base), 0700);
}
#endif

#ifndef _WIN32 // file size limits, modes, owners and links of POSIX
TEST_F (SwapFolderTest, StaleFoldersOfDeadProcessesAreClearedWithoutFollowingLinks)
{
    base.createDirectory();
    chmod (base.getFullPathName().toRawUTF8(), 0700);

    auto outside = temp.folder.getChildFile ("tempBank_keep");
    outside.replaceWithText ("keep");

    // A numbered folder whose process id is taken to belong to no running process; its regular
    // swap files are deleted.
    auto stale = base.getChildFile ("99999999");
    stale.createDirectory();
    stale.getChildFile ("tempBank_3").replaceWithText ("old");
    // A link with a swap-file name pointing outside the base; the clearing must remove neither the
    // link nor its target.
    symlink (outside.getFullPathName().toRawUTF8(), stale.getChildFile ("tempBank_9").getFullPathName().toRawUTF8());

    auto staleWithOther = base.getChildFile ("99999998");
    staleWithOther.createDirectory();
    staleWithOther.getChildFile ("tempBank_1").replaceWithText ("old");
    // A file without the swap-file prefix is kept, while the swap file beside it is removed.
    staleWithOther.getChildFile ("notes.txt").replaceWithText ("not ours");

    auto living = base.getChildFile ("1");   // init never dies
    living.createDirectory();
    living.getChildFile ("tempBank_0").replaceWithText ("in use");

    // Building the set does the clearing, before any of the checks below.
    BankSet set;
    EXPECT_FALSE (stale.getChildFile ("tempBank_3").exists());
    EXPECT_TRUE (stale.getChildFile ("tempBank_9").isSymbolicLink());   // not ours: left as it is
    EXPECT_EQ (outside.loadFileAsString(), "keep");
    EXPECT_FALSE (staleWithOther.getChildFile ("tempBank_1").exists());
    EXPECT_TRUE (staleWithOther.getChildFile ("notes.txt").exists());
    EXPECT_EQ (living.getChildFile ("tempBank_0").loadFileAsString(), "in use");
}
#endif

#ifndef _WIN32 // file size limits, modes, owners and links of POSIX
TEST (SwapFolderLocation, TheTemporaryFolderOnDiskNeverTheRuntimeFolder)
{
    TemporaryFolder runtime, temporary;
    // Both variables are saved here and restored at the end, by setenv or unsetenv, so later tests
    // see the environment unchanged.
    const std::string names[] = { "XDG_RUNTIME_DIR", "TMPDIR" };
    std::string saved[2];
    bool had[2] = {};
    for (int i = 0; i < 2; ++i)
        if (const char* value = std::getenv (names[i].c_str()))
            had[i] = true, saved[i] = value;

    setenv ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8(), 1);
    setenv ("TMPDIR", temporary.folder.getFullPathName().toRawUTF8(), 1);
    // With both set, the base is a per-user folder inside TMPDIR named with the effective user id;
    // XDG_RUNTIME_DIR is not used.
    EXPECT_EQ (SwapFolder::defaultBaseFolder(), temporary.folder.getChildFile ("Plovara-" + juce::String ((int) geteuid())));

    for (int i = 0; i < 2; ++i)
        if (had[i])
            setenv (names[i].c_str(), saved[i].c_str(), 1);
        else
            unsetenv (names[i].c_str());
}
#endif

TEST_F (StoredBankTest, StoreAndLoadKeepContentsAndSummary)
{
    BankSet set;
    BankData bank;
    fillBank (bank, "one", 16385);
    ASSERT_TRUE (set.storeFrom (4, bank));

    const auto& info = set.getBank (4).getInformation();
    EXPECT_EQ (info.bankName, "ONE");
    // The summary lists all 36 sample names and 16 pattern names; slots left untouched keep their
    // default names.
    EXPECT_EQ (info.sampleNames.size(), 36);
    EXPECT_EQ (info.sampleNames[0], "ONES");
    EXPECT_EQ (info.sampleNames[1], "INITSMPL");
    EXPECT_EQ (info.patternNames.size(), 16);
    EXPECT_EQ (info.patternNames[0], "ONEP");
    EXPECT_EQ (info.patternNames[15], "INITPTRN");
    EXPECT_EQ (info.effectType, 3);
    EXPECT_TRUE (info.fits);

    BankData back;
    ASSERT_TRUE (set.loadInto (4, back));
    EXPECT_EQ (back.getName(), "ONE");
    EXPECT_EQ (back.getSample (0).getNumFrames(), 16385);

    // Index 8 is one past the last of the eight banks and -1 is below the first; both return
    // false.
    EXPECT_FALSE (set.loadInto (8, back));
    EXPECT_FALSE (set.storeFrom (-1, bank));

    for (int i = 0; i < SampleSet::numSamples; ++i)
        bank.getSample (i).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);
    ASSERT_TRUE (set.storeFrom (4, bank));
    EXPECT_FALSE (set.getBank (4).getInformation().fits);
    EXPECT_FALSE (set.allFit());

    // Loading summarises the bank anew, from the audio it loaded.
    ASSERT_TRUE (set.loadInto (4, back));
    EXPECT_EQ (back.getSample (35).getNumFrames(), 13 * 32768 / 4 + 1);
    EXPECT_FALSE (set.getBank (4).getInformation().fits);
}

TEST_F (StoredBankTest, SwappedAndCopiedBanksOfEitherKind)
{
    BankSet set;
    MemoryBasedStoredBankData inMemory;
    BankData a, b, c;
    fillBank (a, "alpha", 5);
    fillBank (b, "beta", 7);
    fillBank (c, "gamma", 9);
    ASSERT_TRUE (set.storeFrom (0, a));
    ASSERT_TRUE (set.storeFrom (1, b));
    ASSERT_TRUE (inMemory.storeFrom (c));

    // Loads a stored bank into a fresh BankData and returns its name and first-sample frame count,
    // e.g. "BETA/7".
    auto loadedName = [] (StoredBankData& stored)
    {
        BankData bank;
        EXPECT_TRUE (stored.loadInto (bank));
        return bank.getName() + "/" + juce::String (bank.getSample (0).getNumFrames());
    };

    // Swapping two swap-file banks exchanges both their summaries and their contents.
    ASSERT_TRUE (set.getBank (0).swapWith (set.getBank (1)));
    EXPECT_EQ (set.getBank (0).getInformation().bankName, "BETA");
    EXPECT_EQ (set.getBank (1).getInformation().bankName, "ALPHA");
    EXPECT_EQ (loadedName (set.getBank (0)), "BETA/7");
    EXPECT_EQ (loadedName (set.getBank (1)), "ALPHA/5");

    // A swap-file bank and a memory bank can swap too: bank 0 ends up with gamma and the memory
    // bank with beta.
    ASSERT_TRUE (set.getBank (0).swapWith (inMemory));
    EXPECT_EQ (inMemory.getInformation().bankName, "BETA");
    EXPECT_EQ (loadedName (set.getBank (0)), "GAMMA/9");
    EXPECT_EQ (loadedName (inMemory), "BETA/7");

    // Copying gives bank 2 both the contents and the summary of bank 1.
    ASSERT_TRUE (set.getBank (2).copyFrom (set.getBank (1)));
    EXPECT_EQ (set.getBank (2).getInformation().bankName, "ALPHA");
    EXPECT_EQ (loadedName (set.getBank (2)), "ALPHA/5");

    MemoryBasedStoredBankData other;
    ASSERT_TRUE (other.copyFrom (inMemory));
    ASSERT_TRUE (other.swapWith (inMemory));
    EXPECT_EQ (loadedName (other), "BETA/7");

    // Resetting gives back a default bank: named INITBANK, with an empty first sample.
    set.getBank (2).resetToDefaults();
    EXPECT_EQ (loadedName (set.getBank (2)), "INITBANK/0");
}

#ifndef _WIN32 // file size limits, modes, owners and links of POSIX
TEST_F (StoredBankTest, FailuresAreReportedAndLeaveTheDataInPlace)
{
    BankSet set;
    // Bank 0 is file based here because the fixture's folder can be made.
    auto& stored = static_cast<FileBasedStoredBankData&> (set.getBank (0));
    BankData bank;
    fillBank (bank, "first", 100);
    ASSERT_TRUE (stored.storeFrom (bank));

    // A full disk: the store fails and the old swap file stays.
    BankData bigger;
    fillBank (bigger, "second", 400000);
    {
        // Caps the size of files this process may write while in scope; the 400000-frame bank
        // cannot be written under it.
        FileSizeLimit limit (4096);
        EXPECT_FALSE (stored.storeFrom (bigger));
    }
    // The failed store keeps the previous summary and swap file.
    EXPECT_EQ (stored.getInformation().bankName, "FIRST");

    BankData target;
    target.setName ("target");
    ASSERT_TRUE (stored.loadInto (target));
    EXPECT_EQ (target.getName(), "FIRST");

    // A damaged swap file: loading and writing fail, the target stays.
    stored.getSwapFile().replaceWithText ("not a bank");
    target.setName ("target");
    EXPECT_FALSE (stored.loadInto (target));
    EXPECT_EQ (target.getName(), "TARGET");
    juce::MemoryOutputStream out;
    EXPECT_FALSE (stored.writeTo (out));

    // Reading a bank that cannot be kept in the swap file.
    juce::MemoryOutputStream chunk;
    ASSERT_TRUE (bigger.writeTo (chunk));
    juce::MemoryInputStream in (chunk.getData(), chunk.getDataSize(), false);
    // This limit stays in force until the test ends, so readFrom cannot write its swap file.
    FileSizeLimit limit (4096);
    try
    {
        // readFrom reports failure by throwing rather than by a return value; reaching FAIL means
        // it did not throw.
        stored.readFrom (in);
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_FileFailedToWriteTemporaryFile");
    }
}
#endif

TEST_F (StoredBankTest, AllDataFileHoldsTheBanksThenTheGlobalData)
{
    const int bankChunk = BankData().getChunkSize();
    const auto file = temp.folder.getChildFile ("backup.plvr_all");
    {
        AllData all;
        // Three chunks, each with a 32-byte header: the all-data chunk, the bank-set chunk holding
        // eight bank chunks, and the global chunk, whose header and 16-byte body make 48.
        EXPECT_EQ (all.getChunkSize(), 32 + (32 + 8 * bankChunk) + 48);
        ASSERT_TRUE (DataFile::write (all, file));
    }

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_EQ ((int) bytes.getSize(), 32 + (32 + 8 * bankChunk) + 48);
    auto* p = static_cast<const uint8_t*> (bytes.getData());

    ByteBuilder expected;
    // Each header is an 8-byte tag and then little-endian fields of 2+4+2+2+2+4+4+4 bytes, 32 in
    // all. The all-data size field counts everything after its header, 32 + 8 * bankChunk + 48,
    // while the bank set's header counts 8 items of bankChunk bytes.
    expected.text ("3872AllD").le16 (32).le32 (32 + 8 * bankChunk + 48).le16 (0).le16 (3).le16 (0)
            .le32 (2).le32 (0).fill (0xFF, 4)
            .text ("3872BnkS").le16 (32).le32 (8 * bankChunk).le16 (0).le16 (3).le16 (0)
            .le32 (8).le32 (bankChunk).fill (0xFF, 4);
    EXPECT_EQ (Bytes (p, p + 64), expected.bytes);

    juce::MemoryOutputStream defaultBank;
    BankData().writeTo (defaultBank);
    // Each default bank is written exactly as BankData::writeTo writes it, starting at byte 64,
    // right after both headers.
    for (int i = 0; i < BankSet::numBanks; ++i)
        EXPECT_EQ (std::memcmp (p + 64 + i * bankChunk, defaultBank.getData(), (size_t) bankChunk), 0) << i;

    const auto global = ByteBuilder().text ("3872GlbD").le16 (32).le32 (16).le16 (0).le16 (3).le16 (0)
                            .le32 (1).le32 (16).fill (0xFF, 4)
                            .add ({ 0x46, 0x00, 0x01, 0x11, 0x00, 0x1A }).fill (0, 10).bytes;
    // The global chunk closes the file, as its last 48 bytes.
    EXPECT_EQ (Bytes (p + bytes.getSize() - 48, p + bytes.getSize()), global);
}

TEST_F (StoredBankTest, AllDataRoundTripThroughSwapFiles)
{
    const auto file = temp.folder.getChildFile ("backup.plvr_all");
    {
        AllData all;
        for (int i = 0; i < BankSet::numBanks; ++i)
        {
            BankData bank;
            // Bank i gets its own name and a sample of 1000 * (i + 1) frames (bank 2 gets 3000),
            // so a mix-up between banks would show in either value.
            fillBank (bank, "bank" + BankSet::letterOf (i), 1000 * (i + 1));
            ASSERT_TRUE (all.getBankSet().storeFrom (i, bank));
        }
        all.getGlobalData().setField (GlobalData::midiClock, 2);
        ASSERT_TRUE (DataFile::write (all, file));
    }

    AllData back;
    juce::FileInputStream in (file);
    back.readFrom (in);
    // Reading consumes the whole file and no more.
    EXPECT_EQ (in.getPosition(), file.getSize());
    EXPECT_EQ (back.getGlobalData().getField (GlobalData::midiClock), 2);

    for (int i = 0; i < BankSet::numBanks; ++i)
    {
        EXPECT_EQ (back.getBankSet().getBank (i).getInformation().bankName, "BANK" + BankSet::letterOf (i));
        BankData bank;
        ASSERT_TRUE (back.getBankSet().loadInto (i, bank));
        EXPECT_EQ (bank.getSample (0).getNumFrames(), 1000 * (i + 1));
    }

    const auto again = temp.folder.getChildFile ("again.plvr_all");
    ASSERT_TRUE (DataFile::write (back, again));
    // Writing the read data again gives the same bytes, so the round trip through swap files loses
    // and reorders nothing.
    EXPECT_TRUE (again.hasIdenticalContentTo (file));
}

TEST_F (StoredBankTest, BanksKeptInMemoryReadAndWriteTheSameFile)
{
    const auto file = temp.folder.getChildFile ("backup.plvr_all");
    {
        AllData all;
        BankData bank;
        fillBank (bank, "memory", 777);
        ASSERT_TRUE (all.getBankSet().storeFrom (5, bank));
        ASSERT_TRUE (DataFile::write (all, file));
    }

    // Asks for memory banks even though a swap folder could be made.
    AllData inMemory (BankStorage::memory);
    for (int i = 0; i < BankSet::numBanks; ++i)
        EXPECT_NE (dynamic_cast<MemoryBasedStoredBankData*> (&inMemory.getBankSet().getBank (i)), nullptr) << i;

    juce::FileInputStream in (file);
    inMemory.readFrom (in);
    EXPECT_EQ (inMemory.getBankSet().getBank (5).getInformation().bankName, "MEMORY");
    // Memory banks report the same chunk size as the file they were read from.
    EXPECT_EQ (inMemory.getChunkSize(), (int) file.getSize());

    const auto again = temp.folder.getChildFile ("again.plvr_all");
    ASSERT_TRUE (DataFile::write (inMemory, again));
    EXPECT_TRUE (again.hasIdenticalContentTo (file));
}
