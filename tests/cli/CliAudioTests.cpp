/*
 * Tests the tool's audio commands (import-audio, export-audio, convert-rate and wave-edit) by
 * running it in a temporary folder and reading back what it wrote. The CliAudio fixture resolves
 * every bare file name against that folder, so arguments, the read helper and the write helper all
 * meet in one place. A sample file is written with writeSample, processed by run, then decoded
 * with read or checked as raw bytes. An exit status of 0 means success, 1 a failed operation and 2
 * a usage error, and the tests check all three.
 */
#include "TestSupport.h"
#include "audio/AudioTestFiles.h"
#include "cli/CliRunner.h"

#include "data/SampleData.h"

#include <gtest/gtest.h>

namespace
{
struct CliAudio : public ::testing::Test
{
    TestSupport::ScopedBufferIds ids;
    TestSupport::TemporaryFolder temp;

    juce::File file (const juce::String& name) const { return temp.folder.getChildFile (name); }

    // The temporary folder goes to runCli with the arguments, so names such as "out.plvr_sample"
    // are the same files that file and read reach.
    CliResult run (const juce::StringArray& arguments) const { return runCli (arguments, temp.folder); }

    // The result of readFrom is not checked, so a file that cannot be read shows up as wrong
    // values in the test's later assertions.
    SampleData read (const juce::String& name) const
    {
        SampleData sample;
        juce::FileInputStream stream (file (name));
        sample.readFrom (stream);
        return sample;
    }

    // ASSERT_TRUE only returns from this helper on failure; the calling test goes on, and its
    // later checks then fail.
    void writeSample (const juce::String& name, SampleData& sample) const
    {
        juce::FileOutputStream stream (file (name));
        ASSERT_TRUE (sample.writeTo (stream));
    }
};

// The channel is ignored, and the value repeats every 100 frames in steps of 0.005 from 0 to
// 0.495; for example, frame 150 gives 50 / 200 = 0.25.
float ramp (int, int frame)
{
    return (float) (frame % 100) / 200.0f;
}
}

// 4410 frames at 44100 Hz become (int) (4411 × 48000 / 44100) + 1 = 4801 + 1 = 4802 frames at
// 48000 Hz, and the end parameter is 4802 − 2 = 4800. The name defaults to INITSMPL, and the
// source name is the file name without its extension.
TEST_F (CliAudio, ImportsAWaveFileAndConvertsItsRate)
{
    // The space in the file name checks that the path reaches the tool as one argument and that
    // the stored source name keeps the space.
    ASSERT_TRUE (AudioTestFiles::writeWav (file ("drum loop.wav"), 44100.0, 2, 4410, ramp));

    auto result = run ({ "import-audio", "drum loop.wav", "out.plvr_sample", "--json" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ ((int) result.json()["frames"], 4801 + 1);

    const auto sample = read ("out.plvr_sample");
    EXPECT_EQ (sample.getName(), "INITSMPL");
    EXPECT_EQ (sample.getSourceFileName(), "drum loop");
    EXPECT_EQ (sample.getSampleRate(), 48000.0);
    EXPECT_EQ (sample.getNumChannels(), 2);
    EXPECT_EQ (sample.getNumFrames(), (int) (4411 * 48000.0 / 44100.0) + 1);
    EXPECT_EQ (sample.getParameter (SampleData::end), sample.getNumFrames() - 2);

    // A 24000 Hz AIFF keeps its rate, and its 10 frames are stored as 11. The --name value is
    // stored upper-cased.
    ASSERT_TRUE (AudioTestFiles::writeAiff (file ("b.aif"), 24000.0, 1, 10, ramp));
    result = run ({ "import-audio", "b.aif", "b.plvr_sample", "--name", "bass" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto bass = read ("b.plvr_sample");
    EXPECT_EQ (bass.getName(), "BASS");
    EXPECT_EQ (bass.getSampleRate(), 24000.0);
    EXPECT_EQ (bass.getNumFrames(), 11);
}

// Each failing import exits with 1. Missing arguments, and an option given without its value, exit
// with 2 instead.
TEST_F (CliAudio, AFailedImportLeavesNoFileBehind)
{
    ASSERT_TRUE (AudioTestFiles::writeWav (file ("quad.wav"), 48000.0, 4, 10, ramp));
    auto result = run ({ "import-audio", "quad.wav", "out.plvr_sample", "--json" });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (result.json()["error"].toString(), "Error_FileOver2Channel");
    // Only the input is listed, so neither the output nor any temporary file beside it survived
    // the refused four-channel import.
    EXPECT_EQ (folderContents (temp.folder), juce::StringArray ({ "quad.wav" }));

    result = run ({ "import-audio", "missing.wav", "out.plvr_sample" });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.err.contains ("The file is not found."));

    file ("text.txt").replaceWithText ("hello");
    EXPECT_EQ (run ({ "import-audio", "text.txt", "out.plvr_sample" }).exitCode, 1);
    EXPECT_FALSE (file ("out.plvr_sample").exists());

    EXPECT_EQ (run ({ "import-audio", "quad.wav" }).exitCode, 2);
    EXPECT_EQ (run ({ "import-audio", "quad.wav", "o.plvr_sample", "--name" }).exitCode, 2);
}

// This is a mono sample of 3 frames. Frame 0 is 0.5 and frame 1 is −1.0, and the third frame is
// not exported, so 2 frames are written.
TEST_F (CliAudio, ExportsTheSampleAsSixteenBitAudio)
{
    SampleData sample;
    sample.resize (1, 3, 12000.0, false);
    sample.getAudio().setSample (0, 0, 0.5f);
    sample.getAudio().setSample (0, 1, -1.0f);
    writeSample ("s.plvr_sample", sample);

    auto result = run ({ "export-audio", "s.plvr_sample", "s.wav" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_TRUE (result.out.contains (", 2 frames at")) << result.out;
    juce::MemoryBlock bytes;
    file ("s.wav").loadFileAsData (bytes);
    const size_t data = AudioTestFiles::chunkBody (bytes, "data");
    // The 16-bit value just before the data body is the low half of the chunk size: 2 frames × 1
    // channel × 2 bytes = 4.
    EXPECT_EQ (AudioTestFiles::int16At (bytes, data - 4, false), 4);
    // 0.5 × 32768 = 16384, and −1.0 gives the lowest value, −32768.
    EXPECT_EQ (AudioTestFiles::int16At (bytes, data, false), 16384);
    EXPECT_EQ (AudioTestFiles::int16At (bytes, data + 2, false), -32768);

    // --json is accepted before the command name as well as after its arguments.
    auto json = run ({ "--json", "export-audio", "s.plvr_sample", "s.aiff" });
    ASSERT_EQ (json.exitCode, 0);
    EXPECT_EQ ((int) json.json()["frames"], 2) << "the guard frame is not written";
    EXPECT_TRUE (file ("s.aiff").existsAsFile());

    // An unknown output extension is a usage error. A missing input fails with 1, and no output
    // file is created.
    EXPECT_EQ (run ({ "export-audio", "s.plvr_sample", "s.mp3" }).exitCode, 2);
    EXPECT_EQ (run ({ "export-audio", "none.plvr_sample", "n.wav" }).exitCode, 1);
    EXPECT_FALSE (file ("n.wav").exists());
}

// Going from 48000 Hz to 12000 Hz divides the rate by 4. The 9 frames, whose values are f / 16
// with the end at 7, become 3 frames. Converted frame 1 holds source frame 4's value of 4/16, and
// the last frame is 0.
TEST_F (CliAudio, ConvertsTheRateAsTheDeviceDoes)
{
    SampleData sample;
    sample.resize (1, 9, 48000.0, false);
    for (int f = 0; f < 9; ++f)
        sample.getAudio().setSample (0, f, (float) f / 16.0f);
    sample.setParameter (SampleData::end, 7);
    writeSample ("s.plvr_sample", sample);

    auto result = run ({ "convert-rate", "s.plvr_sample", "t.plvr_sample", "--rate", "12000" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto converted = read ("t.plvr_sample");
    EXPECT_EQ (converted.getSampleRate(), 12000.0);
    ASSERT_EQ (converted.getNumFrames(), 3);
    EXPECT_EQ (converted.getAudio().getSample (0, 1), 4.0f / 16.0f);
    EXPECT_EQ (converted.getAudio().getSample (0, 2), 0.0f);

    // 44100 is refused as a usage error here, while 12000 is accepted.
    EXPECT_EQ (run ({ "convert-rate", "s.plvr_sample", "t.plvr_sample", "--rate", "44100" }).exitCode, 2);
    EXPECT_EQ (run ({ "convert-rate", "s.plvr_sample", "t.plvr_sample" }).exitCode, 2);
}

// This is a 2-channel sample of 9 frames, where frames 0 to 7 are 0.25 and frame 8 stays 0.
// Normalize raises the peak from 0.25 to full scale.
TEST_F (CliAudio, EditsTheWaveOverTheRangeOrTheWholeSample)
{
    SampleData sample;
    sample.resize (2, 9, 48000.0, false);
    for (int c = 0; c < 2; ++c)
        for (int f = 0; f < 8; ++f)
            sample.getAudio().setSample (c, f, 0.25f);
    writeSample ("s.plvr_sample", sample);

    ASSERT_EQ (run ({ "wave-edit", "s.plvr_sample", "n.plvr_sample", "--op", "normalize" }).exitCode, 0);
    EXPECT_EQ (read ("n.plvr_sample").getAudio().getSample (1, 7), 32767.0f / 32768.0f);   // 1.0 as stored

    // Silence over frames 2 to 3 with --channels 1 touches only channel index 1: frame 4 of that
    // channel keeps 0.25, and channel 0 keeps 0.25 at frame 3.
    ASSERT_EQ (run ({ "wave-edit", "s.plvr_sample", "q.plvr_sample", "--op", "silence", "--start", "2", "--end", "3",
                      "--channels", "1" }).exitCode, 0);
    const auto quiet = read ("q.plvr_sample");
    EXPECT_EQ (quiet.getAudio().getSample (1, 2), 0.0f);
    EXPECT_EQ (quiet.getAudio().getSample (1, 4), 0.25f);
    EXPECT_EQ (quiet.getAudio().getSample (0, 3), 0.25f);

    // Deleting 0 to 5 removes 6 frames, because the end is included, which leaves 9 − 6 = 3.
    ASSERT_EQ (run ({ "wave-edit", "s.plvr_sample", "d.plvr_sample", "--op", "delete", "--start", "0", "--end", "5" }).exitCode, 0);
    EXPECT_EQ (read ("d.plvr_sample").getNumFrames(), 3);

    // These cases cover an unknown operation, a start without an end, a channel beyond the two
    // present, and a non-numeric start. Each is a usage error with exit status 2.
    EXPECT_EQ (run ({ "wave-edit", "s.plvr_sample", "x.plvr_sample", "--op", "reverse" }).exitCode, 2);
    EXPECT_EQ (run ({ "wave-edit", "s.plvr_sample", "x.plvr_sample", "--op", "silence", "--start", "2" }).exitCode, 2);
    EXPECT_EQ (run ({ "wave-edit", "s.plvr_sample", "x.plvr_sample", "--op", "silence", "--channels", "3" }).exitCode, 2);
    EXPECT_EQ (run ({ "wave-edit", "s.plvr_sample", "x.plvr_sample", "--op", "fade-in", "--start", "a", "--end", "2" }).exitCode, 2);

    // Normalize works on the whole sample: a range or channels would be
    // ignored, so they are refused.
    for (const auto& options : { juce::StringArray { "--start", "-5", "--end", "2" },
                                 juce::StringArray { "--start", "1", "--end", "2" },
                                 juce::StringArray { "--channels", "0" } })
    {
        // --json comes first so that each refusal can be checked for the "usage" error key.
        juce::StringArray arguments { "--json", "wave-edit", "s.plvr_sample", "x.plvr_sample", "--op", "normalize" };
        arguments.addArray (options);
        auto refused = run (arguments);
        EXPECT_EQ (refused.exitCode, 2) << options.joinIntoString (" ");
        EXPECT_EQ (refused.json()["error"].toString(), "usage");
    }
    EXPECT_TRUE (run ({ "wave-edit", "--help" }).out.contains ("Normalize works on the whole sample"));
    // None of the refused runs created the output file.
    EXPECT_FALSE (file ("x.plvr_sample").exists());
}
