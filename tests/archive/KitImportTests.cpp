/*
 * Drives the job that loads a folder of sound files into consecutive sample slots of a bank. The
 * fixture writes a kit of WAV, AIFF and FLAC files at mixed rates and channel counts, along with a
 * .wav holding text and a .txt file. run() checks that prepare finds no problem, runs the job to
 * completion on a BlockingActionRunner and returns it. putInto then copies the job's samples into
 * the bank.
 */
#include "TestSupport.h"
#include "audio/AudioTestFiles.h"

#include "archive/KitImportJob.h"
#include "audio/io/ActionRunner.h"
#include "data/BankData.h"

#include <gtest/gtest.h>

namespace
{
struct KitImportTest : ::testing::Test
{
    TestSupport::ScopedUserFolders folders;
    TestSupport::ScopedBufferIds bufferIds;
    juce::File kit = folders.temp.folder.getChildFile ("kit");
    BankData bank;

    KitImportTest()
    {
        kit.createDirectory();
        const auto tone = AudioTestFiles::sine (440.0, 48000.0, 0.25f);
        EXPECT_TRUE (AudioTestFiles::writeWav (kit.getChildFile ("kick 10.wav"), 44100.0, 2, 4410, tone));
        EXPECT_TRUE (AudioTestFiles::writeAiff (kit.getChildFile ("kick 2.aif"), 24000.0, 1, 2400, tone));
        EXPECT_TRUE (AudioTestFiles::writeWav (kit.getChildFile ("KICK 2.wav"), 48000.0, 1, 480, tone));
        EXPECT_TRUE (AudioTestFiles::write (kit.getChildFile (juce::String::fromUTF8 ("Snäre.flac")), juce::FlacAudioFormat(), 48000.0, 1, 4800, tone));
        EXPECT_TRUE (kit.getChildFile ("broken.wav").replaceWithText ("not audio"));
        EXPECT_TRUE (kit.getChildFile ("notes.txt").replaceWithText ("not a sound"));
    }

    std::unique_ptr<KitImportJob> run (const KitOptions& options)
    {
        auto job = std::make_unique<KitImportJob> (kit, options, bank);
        EXPECT_FALSE (job->prepare().isProblem());
        BlockingActionRunner().run ({}, *job);
        return job;
    }
};
}

TEST_F (KitImportTest, SoundsGoOnConsecutiveKeysInNaturalOrderNamedAfterTheirFiles)
{
    bank.getSample (3).setName ("KICK 10");   // a sample that stays and keeps its name
    KitOptions options;
    options.firstSlot = 4;
    const auto job = run (options);
    ASSERT_TRUE (job->hasSucceeded()) << job->getStatusText();

    // Only broken.wav is listed as skipped; notes.txt is not treated as a sound at all.
    ASSERT_EQ (job->getSkipped().size(), 1u);
    EXPECT_EQ (job->getSkipped()[0].file, "broken.wav");

    job->putInto (bank);
    // Order is case-blind and natural: kick 2.aif, KICK 2.wav, kick 10.wav, Snäre.flac. The second
    // KICK 2 becomes KICK 2-2. KICK 10 is already taken by slot 3, so it becomes KICK 1-2 to stay
    // within eight characters.
    const std::tuple<const char*, int, double> expected[] = {
        { "KICK 2", 1, 24000.0 },    // kick 2.aif: the device plays its rate
        { "KICK 2-2", 1, 48000.0 },  // KICK 2.wav
        { "KICK 1-2", 2, 48000.0 },  // kick 10.wav, converted from 44.1 kHz
        { "SNARE", 1, 48000.0 },     // Snäre.flac
    };

    for (int i = 0; i < 4; ++i)
    {
        const auto& sample = bank.getSample (4 + i);
        EXPECT_EQ (sample.getName(), std::get<0> (expected[i])) << i;
        EXPECT_EQ (sample.getNumChannels(), std::get<1> (expected[i])) << i;
        EXPECT_EQ (sample.getSampleRate(), std::get<2> (expected[i])) << i;
        // Frame counts include the guard frame, so numFrames - 2 is the last written frame. The
        // FLAC file's 4800 frames give 4801.
        EXPECT_EQ (sample.getParameter (SampleData::end), sample.getNumFrames() - 2);
        EXPECT_EQ (sample.getParameter (SampleData::level), SampleData::getParameterDefault (SampleData::level));
    }

    EXPECT_EQ (bank.getSample (6).getSourceFileName(), "kick 10");
    EXPECT_EQ (bank.getSample (7).getNumFrames(), 4801) << "a compressed file is read whole";
    EXPECT_EQ (bank.getSample (8).getNumFrames(), 0) << "only the readable files take keys";
}

TEST_F (KitImportTest, MonoHalvesTheMemoryAndNormalizeBringsEachToFullLevel)
{
    KitOptions options;
    options.mono = true;
    options.normalize = true;
    const auto job = run (options);
    ASSERT_TRUE (job->hasSucceeded());

    // Index 2 is kick 10.wav, the only stereo file in the kit.
    const auto& stereoFile = *job->getSamples()[2];
    EXPECT_EQ (stereoFile.getNumChannels(), 1);
    EXPECT_NEAR (stereoFile.getAudio().getMagnitude (0, 0, stereoFile.getNumFrames()), 1.0f, 1.0e-6f);
}

TEST_F (KitImportTest, AKitThatOverflowsTheMemoryOrTheKeysIsRefusedWhole)
{
    // A sample after the kit's keys that leaves room for less than the kit.
    auto& big = bank.getSample (30);
    // Half the device memory less 20000 mono frames. prepare still passes here, so the shortage is
    // found while the job runs, and no sample is kept.
    big.resize (1, (int) (SampleData::deviceSampleMemory / 2) - 20000, 48000.0, false);

    const auto job = run ({});
    EXPECT_FALSE (job->hasSucceeded());
    EXPECT_EQ (job->getProblem().key, "Error_NoFreeMemoryToLoadKit");
    EXPECT_TRUE (job->getSamples().empty());

    KitOptions late;
    // Starting at slot 33 leaves too few keys for the kit, and prepare reports this itself.
    late.firstSlot = 33;
    KitImportJob tooMany (kit, late, bank);
    EXPECT_EQ (tooMany.prepare().key, "Error_KitTooManyFiles");

    KitImportJob none (folders.temp.folder.getChildFile ("nothing"), {}, bank);
    EXPECT_EQ (none.prepare().key, "Error_KitNoAudioFiles");
}
