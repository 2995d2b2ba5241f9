/*
 * Tests for the archive commands, each driven through a CommandBench. One test exports the edit
 * bank to a folder of wav files plus bank.json, then imports that folder back. The other imports a
 * folder of wav files as a kit and checks its undo step. Each test primes the file chooser before
 * invoking the command, then checks the files written, the bank's contents, the message boxes
 * shown and the undo history.
 */
#include "support/CommandTestBench.h"
#include "audio/AudioTestFiles.h"

#include "commands/CommandIds.h"

using namespace CommandTestSupport;

namespace
{
// One bench per test; file() builds paths inside the bench's temporary folder.
struct ArchiveCommandTest : ::testing::Test
{
    CommandBench bench;
    juce::File file (const juce::String& name) const { return bench.folders.temp.folder.getChildFile (name); }
};
}

TEST_F (ArchiveCommandTest, TheEditBankGoesToAFolderNamedAfterItAndComesBackUnsaved)
{
    auto& bank = bench.dataCenter->getEditBank();
    bank.setName ("LIVE");
    // Index 3 is the fourth key counted from C3 (C3, C#3, D3, D#3), so its exported file is
    // expected as "04 D#3 HAT.wav": a one-based number, the key, then the sample name.
    fillSample (bank.getSample (3), 300);
    bank.getSample (3).setName ("HAT");
    // The stored channel 9 is expected in bank.json as "part0": 10, one more than the stored
    // value.
    bench.dataCenter->getGlobalData().setField (GlobalData::globalMidiChannel, 9);

    const auto parent = file ("exports");
    parent.createDirectory();
    // The chooser answer must be queued before invoke, because the command asks for its folder
    // while it runs.
    bench.choosers.choose (parent);
    EXPECT_TRUE (bench.invoke (CommandIds::exportBankFolder));
    EXPECT_TRUE (parent.getChildFile ("LIVE/04 D#3 HAT.wav").existsAsFile());
    EXPECT_TRUE (parent.getChildFile ("LIVE/bank.json").loadFileAsString().contains ("\"part0\": 10"));

    // Again into the same folder: only when the user agrees.
    bench.choosers.choose (parent);
    // A second export into the same parent still returns true, but it first asks for confirmation;
    // the test checks only the last box shown.
    EXPECT_TRUE (bench.invoke (CommandIds::exportBankFolder));
    ASSERT_FALSE (bench.boxes.getShown().empty());
    EXPECT_EQ (bench.boxes.getShown().back().message, "The folder exists already. Replace the files of the export in it?");

    // Resetting the bank, clearing the modified flag and opening an empty transaction make the
    // checks below depend only on what the import itself does.
    bank.resetToDefaults();
    bench.dataCenter->clearModified();
    bench.history.beginNewTransaction ("Something");
    bench.choosers.choose (parent.getChildFile ("LIVE"));
    EXPECT_TRUE (bench.invoke (CommandIds::importBankFolder));

    EXPECT_EQ (bank.getName(), "LIVE");
    EXPECT_EQ (bank.getSample (3).getName(), "HAT");
    EXPECT_EQ (bank.getSample (3).getNumFrames(), 300);
    // The imported bank counts as unsaved: it is modified and has no document file.
    EXPECT_TRUE (bench.dataCenter->isModified());
    EXPECT_EQ (bench.dataCenter->getDocumentFile(), juce::File());
    // The import leaves nothing to undo, even with a transaction open beforehand.
    EXPECT_FALSE (bench.history.canUndo());
}

TEST_F (ArchiveCommandTest, AKitIsOneUndoStepAndABrokenFileIsNamed)
{
    const auto kit = file ("kit");
    kit.createDirectory();
    for (auto name : { "a.wav", "b.wav" })
        ASSERT_TRUE (AudioTestFiles::writeWav (kit.getChildFile (name), 44100.0, 1, 441, AudioTestFiles::constant (0.5f)));
    // Text in a .wav file, so importing c.wav fails while a and b still import.
    ASSERT_TRUE (kit.getChildFile ("c.wav").replaceWithText ("broken"));

    // Slot 7 holds a named sample, so the undo check can show that the kit replaced it and undo
    // brought it back.
    fillSample (bench.sample (7), 100);
    bench.sample (7).setName ("KEEP");

    int askedFrom = -1;
    // Records the preset first slot (0, meaning C3) and moves it to 6, so a.wav lands on slot 6
    // and b.wav on slot 7; returning true accepts the options.
    bench.kitOptionsAnswer = [&] (KitOptions& options) { askedFrom = options.firstSlot; options.firstSlot = 6; return true; };
    bench.choosers.choose (kit);
    EXPECT_TRUE (bench.invoke (CommandIds::importKit));

    EXPECT_EQ (askedFrom, 0) << "C3 preset";
    // Sample names come from the file names, upper-cased.
    EXPECT_EQ (bench.sample (6).getName(), "A");
    EXPECT_EQ (bench.sample (7).getName(), "B");
    EXPECT_EQ (bench.currentSampleIndex(), 6);
    EXPECT_EQ (bench.history.getUndoDescription(), "ImportKit");
    ASSERT_FALSE (bench.boxes.getShown().empty());
    EXPECT_TRUE (bench.boxes.getShown().back().message.endsWith ("c.wav: Failed to import."));

    // One undo reverts both imported slots, which shows the whole kit is a single transaction.
    bench.history.undo();
    EXPECT_EQ (bench.sample (6).getNumFrames(), 0);
    EXPECT_EQ (bench.sample (7).getName(), "KEEP");

    // A folder dropped on a key: after the current event, from that key.
    bench.kitOptionsAnswer = [] (KitOptions&) { return true; };
    // Leaves firstSlot as given, so with key 20 a.wav goes to slot 20 and b.wav to 21;
    // dispatchUntil runs the message loop until slot 21 is filled.
    bench.archive->importKitLater (kit, 20);
    EXPECT_TRUE (TestSupport::dispatchUntil ([&] { return bench.sample (21).getName() == "B"; }));
}
