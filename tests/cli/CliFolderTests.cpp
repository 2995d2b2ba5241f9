/*
 * Checks the folder commands. export-folder writes a bank file out as a folder of files,
 * import-folder builds a bank file back from such a folder, and import-kit turns a folder of WAV
 * files into samples of a bank. The fixture gives each test a temporary folder along with scoped
 * user folders and buffer ids. The round trip must reproduce the bank file byte for byte, and an
 * unreadable folder description must stop the import before any output file exists.
 */
#include "archive/ArchiveTestBanks.h"
#include "audio/AudioTestFiles.h"
#include "cli/CliRunner.h"

#include "data/DataFile.h"
#include "files/DataFileAccess.h"

#include <gtest/gtest.h>

namespace
{
struct CliFolder : ::testing::Test
{
    juce::File file (const juce::String& name) const { return temp.folder.getChildFile (name); }
    CliResult run (const juce::StringArray& arguments) const { return runCli (arguments, temp.folder); }

    TestSupport::TemporaryFolder temp;
    TestSupport::ScopedUserFolders folders;
    TestSupport::ScopedBufferIds ids;
};
}

TEST_F (CliFolder, ABankFileGoesToAFolderAndComesBackToTheByte)
{
    BankData bank;
    ArchiveTestBanks::makeBank (bank);
    ASSERT_TRUE (DataFile::write (bank, file ("in.plvr_bank")));

    const auto exported = run ({ "export-folder", "in.plvr_bank", "out", "--json" });
    ASSERT_EQ (exported.exitCode, 0) << exported.err;
    // The export succeeds with a warning that names the file P03 DAMAGED.mid.
    EXPECT_EQ (exported.json()["warnings"][0]["file"].toString(), "P03 DAMAGED.mid");
    EXPECT_TRUE (file ("out/01 C3 SND_0.wav").existsAsFile());

    // Exporting into a folder that already exists is refused unless --force is given.
    const auto again = run ({ "export-folder", "in.plvr_bank", "out", "--json" });
    EXPECT_EQ (again.exitCode, 1);
    EXPECT_EQ (again.json()["error"].toString(), "Error_FolderExists");
    EXPECT_EQ (run ({ "export-folder", "in.plvr_bank", "out", "--force" }).exitCode, 0);

    const auto imported = run ({ "import-folder", "out", "back.plvr_bank" });
    ASSERT_EQ (imported.exitCode, 0) << imported.err;

    juce::MemoryBlock in, back;
    ASSERT_TRUE (file ("in.plvr_bank").loadFileAsData (in));
    ASSERT_TRUE (file ("back.plvr_bank").loadFileAsData (back));
    // Compares the whole files as bytes, not their decoded contents.
    EXPECT_TRUE (in == back);

    // A description that cannot be read: named, and nothing is written.
    file ("out/bank.json").replaceWithText ("{ \"format\": \"plovara-bank-folder\", \"formatVersion\": 7 }");
    const auto refused = run ({ "import-folder", "out", "never.plvr_bank", "--json" });
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_EQ (refused.json()["error"].toString(), "Error_FolderUnknownVersion");
    EXPECT_EQ (refused.json()["detail"].toString(), "bank.json, formatVersion 7");
    EXPECT_FALSE (file ("never.plvr_bank").exists());
    EXPECT_EQ (run ({ "import-folder", "out", "backup.plvr_all" }).exitCode, 1);
}

TEST_F (CliFolder, AKitOfWavesAt44kHzBecomesABankInOneStep)
{
    const auto kit = file ("kit");
    kit.createDirectory();
    // Three stereo WAVs of 441 frames at 44100 Hz, each held at a constant level: 0.1, 0.2 and
    // 0.3.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE (AudioTestFiles::writeWav (kit.getChildFile ("tom " + juce::String (i) + ".wav"), 44100.0, 2, 441,
                                               AudioTestFiles::constant (0.1f * (float) i)));

    BankData into;
    into.setName ("INTO");
    ASSERT_TRUE (DataFile::write (into, file ("into.plvr_bank")));

    // --from D3 puts the first file at sample 2, so the third lands on sample 4, E3. --into starts
    // from the existing bank, so its name INTO is kept. --mono stores the samples as mono, and
    // they end up at 48000 Hz.
    const auto result = run ({ "import-kit", "kit", "kit.plvr_bank", "--from", "D3", "--into", "into.plvr_bank", "--mono", "--json" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ (result.json()["samples"][2]["key"].toString(), "E3");
    EXPECT_EQ (result.json()["samples"][2]["name"].toString(), "TOM 3");

    BankData bank;
    ASSERT_TRUE (DataFileAccess::read (bank, file ("kit.plvr_bank")).isEmpty());
    EXPECT_EQ (bank.getName(), "INTO");
    EXPECT_EQ (bank.getSample (2).getName(), "TOM 1");
    EXPECT_EQ (bank.getSample (2).getNumChannels(), 1);
    EXPECT_EQ (bank.getSample (2).getSampleRate(), 48000.0);
    // Only samples 2 to 4 are filled; sample 5 stays empty.
    EXPECT_EQ (bank.getSample (5).getNumFrames(), 0);

    // H9 names no key, so this is a usage error.
    EXPECT_EQ (run ({ "import-kit", "kit", "x.plvr_bank", "--from", "H9" }).exitCode, 2);
}
