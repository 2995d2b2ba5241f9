/*
 * Sends hand-made banks and backups through folder export and back through folder import.
 * FolderExportJob writes a WAV per sample, MIDI files for patterns and a bank.json description;
 * FolderImportJob reads them back once prepare has checked the description. BankFolderTest points
 * the user folders at a temporary folder, builds the bank with makeBank and runs each job to its
 * end on a BlockingActionRunner. The tests compare whole byte images through bytesOf, the warnings
 * collected per file, and the key and detail of each problem that makes a folder be refused.
 */
#include "archive/ArchiveTestBanks.h"
#include "audio/AudioTestFiles.h"

#include "archive/BankJson.h"
#include "archive/FolderExportJob.h"
#include "archive/FolderImportJob.h"
#include "audio/io/ActionRunner.h"
#include "data/smf/SequenceDataExporter.h"

#include <gtest/gtest.h>

using namespace ArchiveTestBanks;

namespace
{
struct BankFolderTest : ::testing::Test
{
    TestSupport::ScopedUserFolders folders;
    TestSupport::ScopedBufferIds bufferIds;
    BankData bank;
    // Members are initialised in declaration order, so folders must come before this line, which
    // reads its temporary folder.
    juce::File folder = folders.temp.folder.getChildFile ("TESTBANK");

    BankFolderTest() { makeBank (bank); }

    // True when the job succeeded (the runner counts a cancelled job as done).
    template <typename Job>
    static bool run (Job& job)
    {
        BlockingActionRunner().run ({}, job);
        return job.hasSucceeded();
    }

    FileWarnings exportBank (bool replace = false)
    {
        // A failed export fails the test here and shows the job's status text; callers only look
        // at the warnings.
        FolderExportJob job (bank, 0, 1, folder, replace);
        EXPECT_TRUE (run (job)) << job.getStatusText();
        return job.getWarnings();
    }

    std::unique_ptr<BankData> importBank (FileWarnings* warnings = nullptr)
    {
        FolderImportJob job (folder);
        // prepare must find no problem before run; takeBank then hands over the bank, or null when
        // the job was cancelled.
        EXPECT_FALSE (job.prepare().isProblem());
        EXPECT_TRUE (run (job));
        if (warnings != nullptr)
            *warnings = job.getWarnings();
        return job.takeBank();
    }

    juce::StringArray filesOf (const juce::File& dir) const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (dir, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        // Case-sensitive sort, so the expected lists put digit and upper-case names before
        // bank.json.
        names.sort (false);
        return names;
    }
};
}

TEST_F (BankFolderTest, ABankComesBackToTheByteFromItsFolder)
{
    const auto before = bytesOf (bank);
    const auto warnings = exportBank();

    // The damaged pattern has no MIDI file; bank.json alone keeps it.
    ASSERT_EQ (warnings.size(), 1u);
    EXPECT_EQ (warnings[0].file, "P03 DAMAGED.mid");
    EXPECT_EQ (warnings[0].key, "SeqExport_Error_Data");

    // Sample files are numbered from 01 by slot, with the slot's note and a file-safe name (SND:0
    // becomes SND_0). The zero-frame slot 4 gets no file, while slot 5, a single guard frame, is
    // written as 06 under the default name.
    EXPECT_EQ (filesOf (folder), juce::StringArray ({ "01 C3 SND_0.wav", "02 C#3 SND_1.wav", "03 D3 SND_2.wav",
                                                      "04 D#3 SND_3.wav", "06 F3 INITSMPL.wav", "P01 BEAT.mid",
                                                      "P06 GROOVE.mid", "bank.json" }));
    EXPECT_FALSE (folders.temp.folder.getChildFile (".TESTBANK.partial").exists());

    FileWarnings importWarnings;
    const auto back = importBank (&importWarnings);
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (importWarnings.empty());
    // Equal bytes show that every parameter, the non-silent guard frame, the effect bytes and the
    // pattern byte that nothing interprets all came back.
    EXPECT_TRUE (bytesOf (*back) == before);
}

TEST_F (BankFolderTest, ABackupComesBackToTheByteFromItsFolders)
{
    AllData backup;
    // The banks go into slots 0 and 3 of the set; the folder of slot 3 is D.
    backup.getBankSet().storeFrom (0, bank);
    BankData other;
    makeBank (other, 1);
    backup.getBankSet().storeFrom (3, other);

    // Every setting off its default, and bits that only the device knows.
    const uint8_t image[GlobalData::imageSize] = { 0x99, 0xF4, 0x23, 0xE6, 0xFE, 0xE4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    backup.getGlobalData().setImage (image, sizeof (image));
    const auto before = bytesOf (backup);

    FolderExportJob out (backup, folder, false);
    ASSERT_TRUE (run (out));
    EXPECT_EQ (filesOf (folder), juce::StringArray ({ "A", "B", "C", "D", "E", "F", "G", "H", "global.json" }));

    // The patterns play on the channels of the backup's global data.
    const auto description = BankJson::fromText (folder.getChildFile ("D/bank.json").loadFileAsString());
    EXPECT_EQ (description.part0Channel, 4);
    EXPECT_EQ (description.part1Channel, 3);

    FolderImportJob in (folder);
    ASSERT_FALSE (in.prepare().isProblem());
    EXPECT_TRUE (in.isBackup());
    ASSERT_TRUE (run (in));
    EXPECT_TRUE (bytesOf (*in.takeBackup()) == before);
}

TEST_F (BankFolderTest, FilesChangedOutsideAreImportedAndMissingOnesLeaveTheirSlotsEmpty)
{
    exportBank();

    // A 24-bit WAV at 44.1 kHz over the first sample, the second gone, the
    // third unreadable, the first pattern's MIDI file replaced.
    ASSERT_TRUE (AudioTestFiles::writeWav (folder.getChildFile ("01 C3 SND_0.wav"), 44100.0, 2, 441,
                                           AudioTestFiles::constant (0.25f), 24));
    folder.getChildFile ("02 C#3 SND_1.wav").deleteFile();
    folder.getChildFile ("03 D3 SND_2.wav").replaceWithText ("not audio");
    folder.getChildFile ("04 D#3 SND_3.wav").deleteFile();
    ASSERT_TRUE (AudioTestFiles::writeAiff (folder.getChildFile ("04 D#3 SND_3.aif"), 6000.0, 2, 42, AudioTestFiles::constant (0.5f)));
    SequenceData replaced;
    fillWithNotes (replaced, "NEWBEAT ", 48);
    juce::MemoryBlock smf;
    ASSERT_TRUE (SequenceDataExporter().exportSmf (replaced, smf, 0, 1));
    folder.getChildFile ("P01 BEAT.mid").replaceWithData (smf.getData(), smf.getSize());
    folder.getChildFile ("P06 GROOVE.mid").deleteFile();

    FileWarnings warnings;
    const auto back = importBank (&warnings);
    ASSERT_NE (back, nullptr);

    // The deleted fourth WAV gives no warning because an AIFF with the same stem replaces it, and
    // the rewritten MIDI file gives none because it can be read.
    ASSERT_EQ (warnings.size(), 3u);
    EXPECT_EQ (warnings[0].file, "02 C#3 SND_1.wav");
    EXPECT_EQ (warnings[0].key, "Error_FileTargetFileNotExist");
    EXPECT_EQ (warnings[1].file, "03 D3 SND_2.wav");
    EXPECT_EQ (warnings[2].file, "P06 GROOVE.mid");

    // Converted as an import is, with the slot's parameters but the points of the whole sample.
    const auto& converted = back->getSample (0);
    // 441 frames at 44.1 kHz become more than 441 at 48 kHz, and both channels are kept.
    EXPECT_EQ (converted.getSampleRate(), 48000.0);
    EXPECT_EQ (converted.getNumChannels(), 2);
    EXPECT_GT (converted.getNumFrames(), 441);
    EXPECT_EQ (converted.getName(), "SND:0");
    EXPECT_EQ (converted.getParameter (SampleData::pan), 10);
    EXPECT_EQ (converted.getParameter (SampleData::start), 0);
    // The end point is two below the frame count: 483 frames would give 481.
    EXPECT_EQ (converted.getParameter (SampleData::end), converted.getNumFrames() - 2);

    for (int slot : { 1, 2 })
    {
        // The missing file and the unreadable file both leave an empty slot under the default
        // name.
        EXPECT_EQ (back->getSample (slot).getNumFrames(), 0);
        EXPECT_EQ (back->getSample (slot).getName(), "INITSMPL");
    }

    // An AIFF in place of a WAV of the same length keeps the slot's points.
    const auto& aiff = back->getSample (3);
    EXPECT_EQ (aiff.getAudio().getSample (1, 10), 0.5f);
    EXPECT_EQ (aiff.getParameter (SampleData::start), 2);
    EXPECT_EQ (aiff.getParameter (SampleData::end), 5);

    EXPECT_EQ (back->getPattern (0)->getName(), "NEWBEAT");
    // Pattern 0 takes the name stored in the replacing file, without its padding; the deleted
    // GROOVE file leaves pattern 5 as a fresh initial pattern.
    EXPECT_TRUE (back->getPattern (5)->getBlock() == SequenceData::createInitialPattern());
}

TEST_F (BankFolderTest, AnExistingFolderIsReplacedOnlyWhenAskedAndOnlyInTheFilesOfTheExport)
{
    exportBank();
    const auto own = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (own.replaceWithText ("mine"));
    bank.setName ("RENAMED");

    // Without permission to replace, checkTarget reports the problem before the run, and the run
    // then fails with the same key.
    FolderExportJob refused (bank, 0, 1, folder, false);
    EXPECT_EQ (refused.checkTarget(), "Error_FolderExists");
    EXPECT_FALSE (run (refused));
    EXPECT_EQ (refused.getProblem().key, "Error_FolderExists");

    exportBank (true);
    EXPECT_EQ (BankJson::fromText (folder.getChildFile ("bank.json").loadFileAsString()).name, "RENAMED");
    // A file that the export does not write survives the replacement.
    EXPECT_EQ (own.loadFileAsString(), "mine");
}

TEST_F (BankFolderTest, ACancelledExportLeavesNoFolderAndACancelledImportNoBank)
{
    FolderExportJob out (bank, 0, 1, folder, false);
    // Cancelled before it runs, the job neither succeeds nor counts as failed, and neither the
    // folder nor .TESTBANK.partial appears.
    out.cancel();
    EXPECT_FALSE (run (out));
    EXPECT_FALSE (out.hasFailed());
    EXPECT_FALSE (folder.exists());
    EXPECT_FALSE (folders.temp.folder.getChildFile (".TESTBANK.partial").exists());

    exportBank();
    FolderImportJob in (folder);
    ASSERT_FALSE (in.prepare().isProblem());
    in.cancel();
    EXPECT_FALSE (run (in));
    EXPECT_EQ (in.takeBank(), nullptr);
}

TEST_F (BankFolderTest, DescriptionsThatCannotBeReadAreRefusedWithWhereTheyAreWrong)
{
    exportBank();
    const auto description = folder.getChildFile ("bank.json");
    const auto text = description.loadFileAsString();

    // Rewrites bank.json and only prepares an import, so each change is judged by the description
    // check alone.
    const auto problemWith = [&] (const juce::String& changed)
    {
        description.replaceWithText (changed);
        return FolderImportJob (folder).prepare();
    };

    // A value out of range is reported with its path inside the JSON and the allowed range.
    auto problem = problemWith (text.replace ("\"pan\": 10,", "\"pan\": 300,"));
    EXPECT_EQ (problem.key, "Error_FolderMalformedJson");
    EXPECT_EQ (problem.detail, "bank.json, samples[0].parameters.pan (0 ... 127)");

    problem = problemWith (text.replace ("\"formatVersion\": 1", "\"formatVersion\": 2"));
    EXPECT_EQ (problem.key, "Error_FolderUnknownVersion");
    EXPECT_EQ (problem.detail, "bank.json, formatVersion 2");

    // Cutting off the last ten characters breaks the JSON itself; the detail then starts with the
    // file name and a colon.
    problem = problemWith (text.dropLastCharacters (10));
    EXPECT_EQ (problem.key, "Error_FolderMalformedJson");
    EXPECT_TRUE (problem.detail.startsWith ("bank.json: "));

    // A file name that leads out of the folder is refused, with the detail naming its field.
    problem = problemWith (text.replace ("\"file\": \"01 C3 SND_0.wav\"", "\"file\": \"../../secret.wav\""));
    EXPECT_EQ (problem.detail, "bank.json, samples[0].file");

    problem = problemWith (text.replace ("\"type\": \"Delay\"", "\"type\": \"Shimmer\""));
    EXPECT_EQ (problem.detail, "bank.json, effect.type");

    // Without bank.json the folder is not taken as a bank folder at all.
    description.deleteFile();
    EXPECT_EQ (FolderImportJob (folder).prepare().key, "Error_FolderNotBankFolder");
}
