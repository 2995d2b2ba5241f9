/*
 * Runs the tool in a temporary folder for each failure case, then checks the exit status, the JSON
 * error key and the files the run left behind. The fixture's run takes an optional shell prefix.
 * The POSIX-only tests use it to cap the child's file size with smallDisk or to point TMPDIR
 * elsewhere, and the prefix applies to that run alone. writeLongSample makes an input too large
 * for that cap, and contentOf returns a file's bytes so they can be compared before and after a
 * run.
 */
#include "TestSupport.h"
#include "audio/AudioTestFiles.h"
#include "cli/CliRunner.h"

#include "data/DataFile.h"
#include "data/SampleData.h"
#include "data/SequenceData.h"

#include <gtest/gtest.h>

#ifndef _WIN32
 #include <sys/stat.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

// What the tool does with bad arguments, damaged files, a full disk and
// targets that are not files: it fails with a message and keeps what was there.
namespace
{
struct CliBadInput : public ::testing::Test
{
    TestSupport::ScopedBufferIds ids;
    TestSupport::TemporaryFolder temp;

    juce::File file (const juce::String& name) const { return temp.folder.getChildFile (name); }

    // shellPrefix is text that runCli uses for this run only. The tests pass a ulimit command or a
    // TMPDIR assignment.
    CliResult run (const juce::StringArray& arguments, const juce::String& shellPrefix = {}) const
    {
        return runCli (arguments, temp.folder, shellPrefix);
    }

    // A stereo sample file of about 16 KB, larger than the limited disk below.
    void writeLongSample (const juce::String& name) const
    {
        // Frames 0 to 3999 get values from 0 to 0.4975 so that the audio is not silent, and frame
        // 4000 is left as it is. At 2 bytes per value this is 2 × 4001 × 2 = 16004 bytes.
        SampleData sample;
        sample.resize (2, 4001, 48000.0, false);
        for (int c = 0; c < 2; ++c)
            for (int f = 0; f < 4000; ++f)
                sample.getAudio().setSample (c, f, (float) ((f * 7 + c * 3) % 200) / 400.0f);
        juce::FileOutputStream stream (file (name));
        ASSERT_TRUE (sample.writeTo (stream));
    }

    juce::MemoryBlock contentOf (const juce::String& name) const
    {
        juce::MemoryBlock bytes;
        file (name).loadFileAsData (bytes);
        return bytes;
    }
};

// The file system holds 4 KiB per file: what a nearly full disk does to a write.
#ifndef _WIN32
const juce::String smallDisk ("ulimit -f 8;");
#endif
}

// Five range operations are each tried with four bad ranges, 20 runs in all: two inverted ranges,
// a negative start, and 0 to 4000, which reaches the last of the 4001 frames. The numbers parse,
// so each run fails with exit status 1 and Error_WaveEditInvalidSelection rather than a usage
// error.
TEST_F (CliBadInput, AnInvertedOrOutsideRangeFailsAndWritesNothing)
{
    writeLongSample ("s.plvr_sample");

    for (const auto& op : { "truncate", "delete", "silence", "fade-in", "fade-out" })
    {
        for (const auto& range : { std::pair ("10", "5"), std::pair ("1", "0"), std::pair ("-3", "2"), std::pair ("0", "4000") })
        {
            const auto result = run ({ "--json", "wave-edit", "s.plvr_sample", "x.plvr_sample", "--op", op,
                                       "--start", range.first, "--end", range.second });
            EXPECT_EQ (result.exitCode, 1) << op << " " << range.first << ".." << range.second << result.err;
            EXPECT_EQ (result.json()["error"].toString(), "Error_WaveEditInvalidSelection") << op;
        }
    }

    EXPECT_FALSE (file ("x.plvr_sample").exists());
    // A valid range on the same input succeeds, so the failures above come from the ranges
    // themselves.
    EXPECT_EQ (run ({ "wave-edit", "s.plvr_sample", "x.plvr_sample", "--op", "truncate", "--start", "5", "--end", "10" }).exitCode, 0);
}

#ifndef _WIN32 // file size limits, links, devices and killed processes of POSIX
TEST_F (CliBadInput, EveryWriterOnAFullDiskFailsAndKeepsTheOldFile)
{
    writeLongSample ("s.plvr_sample");
    ASSERT_TRUE (AudioTestFiles::writeWav (file ("in.wav"), 48000.0, 2, 4000, [] (int c, int f) { return (float) ((f + c) % 50) / 100.0f; }));
    // This run has no size cap. It puts a sample at C3 into the virtual state so that
    // receive-sample below has something to fetch, and the state's bytes are saved for the
    // comparison at the end.
    ASSERT_EQ (run ({ "--device", "virtual", "--virtual-state", "mem.plvr_all", "write-sample", "s.plvr_sample", "C3" }).exitCode, 0);
    const auto state = contentOf ("mem.plvr_all");

    const juce::StringArray commands[] = {
        { "export-audio", "s.plvr_sample", "old.wav" },
        { "export-audio", "s.plvr_sample", "old.aif" },
        { "convert-rate", "s.plvr_sample", "old.plvr_sample", "--rate", "48000" },
        { "import-audio", "in.wav", "old.plvr_sample" },
        { "wave-edit", "s.plvr_sample", "old.plvr_sample", "--op", "normalize" },
        { "--device", "virtual", "--virtual-state", "mem.plvr_all", "receive-sample", "C3", "old.plvr_sample" },
    };

    for (const auto& command : commands)
    {
        // The target is the output name found in the command.
        const auto target = command.contains ("old.wav") ? "old.wav" : command.contains ("old.aif") ? "old.aif" : "old.plvr_sample";
        // Known text is put in the target first, so that any partial write would show up as a
        // change.
        file (target).replaceWithText ("the old file");

        auto withJson = command;
        withJson.add ("--json");
        // --json is appended after the command's own arguments, and the size cap applies to this
        // run only.
        const auto result = run (withJson, smallDisk);
        EXPECT_EQ (result.exitCode, 1) << command.joinIntoString (" ") << "\n" << result.err;
        EXPECT_EQ (result.json()["error"].toString(), "Error_FileFailedToWrite") << command.joinIntoString (" ");
        EXPECT_EQ (file (target).loadFileAsString(), "the old file") << command.joinIntoString (" ");
    }

    // The state file is unchanged even though receive-sample read from it while the cap was in
    // force.
    EXPECT_TRUE (contentOf ("mem.plvr_all") == state);
    // The sorted listing shows that no temporary or partial file is left beside any target.
    EXPECT_EQ (folderContents (temp.folder), juce::StringArray ({ "in.wav", "mem.plvr_all", "old.aif", "old.plvr_sample", "old.wav", "s.plvr_sample" }));
}
#endif

#ifndef _WIN32 // file size limits, links, devices and killed processes of POSIX
// Exporting 4000 stereo frames writes 4000 × 2 × 2 = 16000 bytes of audio plus the header through
// link.wav into real.wav, so its size exceeds 16000. The link itself remains a link.
TEST_F (CliBadInput, ALinkIsFollowedAndWhatIsNotAFileIsRefused)
{
    writeLongSample ("s.plvr_sample");
    file ("real.wav").replaceWithText ("old");
    ASSERT_EQ (symlink ("real.wav", file ("link.wav").getFullPathName().toRawUTF8()), 0);

    ASSERT_EQ (run ({ "export-audio", "s.plvr_sample", "link.wav" }).exitCode, 0);
    EXPECT_TRUE (file ("link.wav").isSymbolicLink());
    EXPECT_GT (file ("real.wav").getSize(), 16000);

    // An empty folder named like the output, and a device node.
    ASSERT_TRUE (file ("song.mid").createDirectory());
    ASSERT_TRUE (file ("out.plvr_sample").createDirectory());
    const juce::StringArray refused[] = {
        { "--json", "smf-export", "set.plvr_seq", "--pattern", "1", "song.mid" },
        { "--json", "wave-edit", "s.plvr_sample", "out.plvr_sample", "--op", "normalize" },
        { "--json", "wave-edit", "s.plvr_sample", "/dev/null", "--op", "normalize" },
    };
    // An empty SequenceSet is written so that smf-export's input exists, and only the folder at
    // song.mid can make the run fail.
    SequenceSet set;
    ASSERT_TRUE (DataFile::write (set, file ("set.plvr_seq")));

    for (const auto& command : refused)
        EXPECT_EQ (run (command).exitCode, 1) << command.joinIntoString (" ");

    EXPECT_TRUE (file ("song.mid").isDirectory());
    EXPECT_TRUE (file ("out.plvr_sample").isDirectory());
    struct stat info {};
    ASSERT_EQ (stat ("/dev/null", &info), 0);
    EXPECT_TRUE (S_ISCHR (info.st_mode));
}
#endif

// Each case covers a different usage error: a missing argument, an unknown command, no command at
// all, and --device without a value. Each answers with exit status 2, the key "usage" and a
// non-empty message.
TEST_F (CliBadInput, UsageErrorsAnswerInJsonToo)
{
    for (const auto& arguments : { juce::StringArray { "--json", "wave-edit", "only-one" },
                                   juce::StringArray { "--json", "no-such-command" },
                                   juce::StringArray { "--json" },
                                   juce::StringArray { "--json", "--device" } })
    {
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 2) << arguments.joinIntoString (" ");
        EXPECT_EQ (result.json()["error"].toString(), "usage") << arguments.joinIntoString (" ");
        EXPECT_TRUE (result.json()["message"].toString().isNotEmpty()) << arguments.joinIntoString (" ");
    }
}

#ifndef _WIN32 // file size limits, links, devices and killed processes of POSIX
// The forked child exits at once, and waitpid reaps it, so the id in gone belongs to a process
// that has ended.
TEST_F (CliBadInput, SwapFilesOfAKilledRunAreRemovedAtTheNextStart)
{
    // The id of a process that has ended.
    const pid_t gone = fork();
    if (gone == 0)
        _exit (0);
    ASSERT_GT (gone, 0);
    waitpid (gone, nullptr, 0);

    // The folder under TMPDIR is named after the effective user id, and inside it a folder named
    // after the process id holds the leftover file.
    const auto base = file ("tmp").getChildFile ("Plovara-" + juce::String ((int) geteuid()));
    ASSERT_TRUE (base.getChildFile (juce::String (gone)).createDirectory());
    chmod (base.getFullPathName().toRawUTF8(), 0700);
    base.getChildFile (juce::String (gone)).getChildFile ("tempBank_4").replaceWithText ("left by a killed run");

    // TMPDIR is set for this run only. It is quoted with single quotes so the shell keeps the path
    // as one word, and any command that starts the tool will do.
    const auto result = run ({ "strings", "--lang", "en" }, "TMPDIR=" + file ("tmp").getFullPathName().quoted ('\''));
    EXPECT_EQ (result.exitCode, 0) << result.err;
    EXPECT_FALSE (base.getChildFile (juce::String (gone)).exists());
    EXPECT_TRUE (base.isDirectory());
}
#endif
