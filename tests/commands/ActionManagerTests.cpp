/*
 * Tests the command table of ActionManager through a CommandBench that holds the GUI state, undo
 * history, sample players, message boxes, preferences and data center. The tests check the names,
 * categories and default keys of commands, and how enabling depends on the page, the undo history,
 * an open session dialog, a modal GUI or no GUI. They also check what chosen commands do to the
 * selection, the current sample, playback, global data, broadcasts and the GUI's window counters.
 */
#include "support/CommandTestBench.h"

#include "app/MessageIds.h"
#include "commands/CommandIds.h"

using namespace CommandTestSupport;

namespace
{
struct ActionManagerTest : ::testing::Test
{
    CommandBench bench;
};

// An undo step that changes nothing, recorded under a transaction name.
struct NamedStep : juce::UndoableAction
{
    // perform returns true so the undo manager keeps the step; undo returns true so undoing it
    // succeeds.
    bool perform() override { return true; }
    bool undo() override { return true; }
};

void recordStep (juce::UndoManager& history, const juce::String& transactionName)
{
    // The transaction name becomes the step's label in the undo and redo command names.
    history.beginNewTransaction (transactionName);
    history.perform (new NamedStep());
}
}

TEST_F (ActionManagerTest, DescribesEveryCommandWithNamesAndCategories)
{
    const auto commands = ActionManager::getAllCommands();
    // The list holds as many commands as the value of last, runs from newBank and ends with last
    // itself.
    ASSERT_EQ (commands.size(), CommandIds::last);
    EXPECT_EQ (commands.getFirst(), CommandIds::newBank);
    EXPECT_EQ (commands.getLast(), CommandIds::last);

    EXPECT_EQ (bench.nameOf (CommandIds::newBank), "New");
    EXPECT_EQ (bench.describe (CommandIds::newBank).category, "File");
    EXPECT_EQ (bench.nameOf (CommandIds::exportSampleAiff), "Export Sample in AIFF Format...");
    EXPECT_EQ (bench.describe (CommandIds::showBankMemory).category, "Operation");
    EXPECT_EQ (bench.describe (CommandIds::writeGlobal).category, "Communication");
    EXPECT_EQ (bench.nameOf (CommandIds::convertTo6), "Convert to 6 kHz.");
    EXPECT_EQ (bench.describe (CommandIds::refreshFileBrowser).category, "Other");
    EXPECT_EQ (bench.describe (CommandIds::bankMemoryWriteBank).category, "Manage Bank Memory");
    EXPECT_EQ (bench.nameOf (CommandIds::bankMemoryWriteBank), "Write Bank");
    EXPECT_EQ (bench.nameOf (CommandIds::quit), "Exit");
    EXPECT_EQ (bench.describe (CommandIds::about).category, "Help");
    EXPECT_EQ (bench.nameOf (CommandIds::exportBankFolder), "Export Bank to Folder...");
    EXPECT_EQ (bench.nameOf (CommandIds::importBankFolder), "Import Bank from Folder...");
    EXPECT_EQ (bench.describe (CommandIds::importKit).category, "Edit");

    // Ids outside the table are not described and not performed.
    CommandDescription outside;
    outside.name = "untouched";
    // Both ids just outside the range, 0 and last + 1, are rejected, and the description passed in
    // is left unchanged.
    EXPECT_FALSE (bench.actions->describe (0, outside));
    EXPECT_FALSE (bench.actions->describe (CommandIds::last + 1, outside));
    EXPECT_EQ (outside.name, "untouched");
    EXPECT_FALSE (bench.actions->perform (0));
    EXPECT_FALSE (bench.actions->perform (CommandIds::last + 1));
}

TEST_F (ActionManagerTest, GivesTheDefaultKeys)
{
    // Pairs the key with its modifiers so one comparison checks both.
    const auto keyOf = [this] (int commandId)
    {
        const auto description = bench.describe (commandId);
        return std::make_pair (description.key, description.modifiers);
    };

    EXPECT_EQ (keyOf (CommandIds::newBank), std::make_pair ((int) 'n', (int) CommandDescription::ctrl));
    EXPECT_EQ (keyOf (CommandIds::saveBankAs), std::make_pair ((int) 's', (int) CommandDescription::ctrlShift));
    EXPECT_EQ (keyOf (CommandIds::redo), std::make_pair ((int) 'z', (int) CommandDescription::ctrlShift));
    // Clear uses the delete key with no modifiers; refresh and play/stop also have keys without
    // modifiers.
    EXPECT_EQ (keyOf (CommandIds::clear), std::make_pair ((int) CommandDescription::deleteKey, (int) CommandDescription::noModifiers));
    EXPECT_EQ (keyOf (CommandIds::refreshFileBrowser), std::make_pair ((int) CommandDescription::f5Key, (int) CommandDescription::noModifiers));
    EXPECT_EQ (keyOf (CommandIds::playStop), std::make_pair ((int) ' ', (int) CommandDescription::noModifiers));
    EXPECT_EQ (keyOf (CommandIds::preferences), std::make_pair ((int) ',', (int) CommandDescription::ctrl));

    // Commands with no default shortcut report noKey.
    EXPECT_EQ (bench.describe (CommandIds::receiveAllBanks).key, CommandDescription::noKey);
    EXPECT_EQ (bench.describe (CommandIds::about).key, CommandDescription::noKey);
}

TEST_F (ActionManagerTest, UndoAndRedoNameTheStepAndAreDisabledWithoutOne)
{
    EXPECT_EQ (bench.nameOf (CommandIds::undo), "Undo");
    EXPECT_FALSE (bench.isEnabled (CommandIds::undo));
    EXPECT_EQ (bench.nameOf (CommandIds::redo), "Redo");
    EXPECT_FALSE (bench.isEnabled (CommandIds::redo));

    recordStep (bench.history, "CutSample");
    // The transaction name CutSample is shown as the text "Cut sample data" after the command name
    // and a colon.
    EXPECT_EQ (bench.nameOf (CommandIds::undo), "Undo : Cut sample data");
    EXPECT_TRUE (bench.isEnabled (CommandIds::undo));

    EXPECT_TRUE (bench.invoke (CommandIds::undo));
    EXPECT_FALSE (bench.history.canUndo());
    EXPECT_EQ (bench.nameOf (CommandIds::undo), "Undo");
    // After the undo the label moves over to redo, and undo goes back to its plain name.
    EXPECT_EQ (bench.nameOf (CommandIds::redo), "Redo : Cut sample data");

    EXPECT_TRUE (bench.invoke (CommandIds::redo));
    EXPECT_TRUE (bench.history.canUndo());
    // After the redo the redo list is empty, so redo is disabled again.
    EXPECT_FALSE (bench.isEnabled (CommandIds::redo));
}

TEST_F (ActionManagerTest, EverythingIsDisabledWhileASessionDialogIsUpOrTheGuiIsModalOrAbsent)
{
    // A recorded step makes undo enabled, so at least one command is enabled before the checks.
    recordStep (bench.history, "WaveEdit");

    const auto anyEnabled = [this]
    {
        // Checks every id from first to last, both ends included.
        for (int id = CommandIds::first; id <= CommandIds::last; ++id)
            if (bench.isEnabled (id))
                return true;
        return false;
    };

    EXPECT_TRUE (anyEnabled());

    ASSERT_TRUE (bench.gui.openSessionDialog ("Receive Sample Data", CommandGui::fromMainWindow));
    EXPECT_FALSE (anyEnabled());
    // A disabled command is not performed: the undo history keeps its step.
    EXPECT_FALSE (bench.invoke (CommandIds::undo));
    EXPECT_TRUE (bench.history.canUndo());
    bench.gui.closeSessionDialog();
    EXPECT_TRUE (anyEnabled());

    bench.gui.modal = true;
    EXPECT_FALSE (anyEnabled());
    bench.gui.modal = false;

    // With no GUI present every command is disabled.
    bench.guiPresent = false;
    EXPECT_FALSE (anyEnabled());
}

TEST_F (ActionManagerTest, ClipboardCommandsAreLeftToTheFocusedPage)
{
    // With no focused page to handle them, the clipboard commands stay disabled but still have
    // their names.
    for (int id : { CommandIds::cut, CommandIds::copy, CommandIds::paste, CommandIds::clear })
        EXPECT_FALSE (bench.isEnabled (id));

    EXPECT_EQ (bench.nameOf (CommandIds::cut), "Cut");
    EXPECT_EQ (bench.nameOf (CommandIds::copy), "Copy");
    EXPECT_EQ (bench.nameOf (CommandIds::paste), "Paste");
    EXPECT_EQ (bench.nameOf (CommandIds::clear), "Clear");
}

TEST_F (ActionManagerTest, ReceiveAndTransmitNameWhatThePageShows)
{
    // Page 1 is samples, 2 effects and 3 pattern sets; pages 0 and 4 give the plain names.
    const std::vector<std::tuple<int, const char*, const char*>> pages {
        { 0, "Receive", "Transmit" },
        { 1, "Receive Sample Data", "Transmit Sample Data" },
        { 2, "Receive Effect Data", "Transmit Effect Data" },
        { 3, "Receive Pattern Set", "Transmit Pattern Set" },
        { 4, "Receive", "Transmit" },
    };

    for (auto& [page, receive, transmit] : pages)
    {
        bench.gui.page = page;
        EXPECT_EQ (bench.nameOf (CommandIds::receiveEditTarget), receive);
        EXPECT_EQ (bench.nameOf (CommandIds::transmitEditTarget), transmit);
    }
}

TEST_F (ActionManagerTest, SampleSelectionCommandsOnlyOnTheSamplePage)
{
    // Pages 0, 2 and 3 disable all three selection commands; only page 1 enables them.
    for (int page : { 0, 2, 3 })
    {
        bench.gui.page = page;
        EXPECT_FALSE (bench.isEnabled (CommandIds::selectAll));
        EXPECT_FALSE (bench.isEnabled (CommandIds::selectionToPoints));
        EXPECT_FALSE (bench.isEnabled (CommandIds::pointsToSelection));
    }

    bench.gui.page = 1;
    EXPECT_TRUE (bench.isEnabled (CommandIds::selectAll));
    EXPECT_TRUE (bench.isEnabled (CommandIds::selectionToPoints));
    EXPECT_TRUE (bench.isEnabled (CommandIds::pointsToSelection));
}

TEST_F (ActionManagerTest, SelectAllCoversEveryFrameButTheGuard)
{
    fillSample (bench.sample (0), 1000);
    EXPECT_TRUE (bench.invoke (CommandIds::selectAll));
    EXPECT_EQ (bench.selection.start, 0);
    // A sample of 1000 frames is selected from 0 to 998.
    EXPECT_EQ (bench.selection.end, 998);
    EXPECT_EQ (bench.selection.channelFlags[0], 1);
    EXPECT_EQ (bench.selection.channelFlags[1], 1);

    fillSample (bench.sample (0), 1);
    EXPECT_TRUE (bench.invoke (CommandIds::selectAll));
    // A one-frame sample gives start -1 and end 0.
    EXPECT_EQ (bench.selection.start, -1);
    EXPECT_EQ (bench.selection.end, 0);

    // Not on another page.
    bench.selection = {};
    bench.gui.page = 2;
    // Off the sample page select all fails and leaves the cleared selection.
    EXPECT_FALSE (bench.invoke (CommandIds::selectAll));
    EXPECT_EQ (bench.selection.end, 0);
}

TEST_F (ActionManagerTest, PointsBecomeTheSelectionSmallerFirst)
{
    auto& sample = bench.sample (0);
    fillSample (sample, 1000);
    // The end point is set below the start point, 100 against 700, so the selection must put the
    // smaller first.
    sample.setParameter (SampleData::end, 100);
    sample.setParameter (SampleData::start, 700);

    EXPECT_TRUE (bench.invoke (CommandIds::pointsToSelection));
    EXPECT_EQ (bench.selection.start, 100);
    EXPECT_EQ (bench.selection.end, 700);
    EXPECT_EQ (bench.selection.channelFlags[0], 1);
    EXPECT_EQ (bench.selection.channelFlags[1], 1);
}

TEST_F (ActionManagerTest, NextAndPreviousTargetWrapRoundOnTheSamplePage)
{
    // 35 is the last index: next wraps to 0, and previous from 0 goes back to 35.
    bench.setCurrentSample (35);
    EXPECT_TRUE (bench.invoke (CommandIds::nextTarget));
    EXPECT_EQ (bench.currentSampleIndex(), 0);
    EXPECT_TRUE (bench.invoke (CommandIds::previousTarget));
    EXPECT_EQ (bench.currentSampleIndex(), 35);
    EXPECT_TRUE (bench.invoke (CommandIds::previousTarget));
    EXPECT_EQ (bench.currentSampleIndex(), 34);

    bench.gui.page = 3;
    // On page 3 both commands succeed but the current sample index stays 34.
    EXPECT_TRUE (bench.invoke (CommandIds::nextTarget));
    EXPECT_TRUE (bench.invoke (CommandIds::previousTarget));
    EXPECT_EQ (bench.currentSampleIndex(), 34);
}

TEST_F (ActionManagerTest, ChoosingTheNextTargetPlaysItWhenTheUserWantsThat)
{
    // Three samples get 48000 frames each, so each target reached has sound to play.
    fillSample (bench.sample (1), 48000);
    fillSample (bench.sample (2), 48000);
    fillSample (bench.sample (3), 48000);

    bench.invoke (CommandIds::nextTarget);
    // With the waveform editor shown and auto-play on, moving to sample 1 loads and plays it.
    EXPECT_EQ (bench.players->getLoadedSampleIndex(), 1);
    EXPECT_TRUE (bench.players->isPlaying());
    bench.players->stop();

    // With the waveform editor hidden, moving on does not play.
    bench.gui.waveformEditorShown = false;
    bench.invoke (CommandIds::nextTarget);
    EXPECT_FALSE (bench.players->isPlaying());

    bench.gui.waveformEditorShown = true;
    // With auto-play off, sample 3 is still loaded but not played.
    bench.preferences.get()->setFlag (PreferencesData::targetSampleAutoPlay, false);
    bench.invoke (CommandIds::nextTarget);
    EXPECT_EQ (bench.players->getLoadedSampleIndex(), 3);
    EXPECT_FALSE (bench.players->isPlaying());
}

TEST_F (ActionManagerTest, PlayStopTogglesAndNamesWhatItWillDo)
{
    fillSample (bench.sample (0), 48000);
    bench.players->selectSample (0);

    // The name tells what the command will do next: Play while stopped, Stop while playing.
    EXPECT_EQ (bench.nameOf (CommandIds::playStop), "Play");
    EXPECT_TRUE (bench.invoke (CommandIds::playStop));
    EXPECT_TRUE (bench.players->isPlaying());
    EXPECT_EQ (bench.nameOf (CommandIds::playStop), "Stop");

    EXPECT_TRUE (bench.invoke (CommandIds::playStop));
    EXPECT_FALSE (bench.players->isPlaying());

    // Rewind moves the play position back to the sample's start point: from 5000 back to 100.
    bench.sample (0).setParameter (SampleData::start, 100);
    bench.players->selectSample (0);
    bench.players->getSamplePlayer().setPlayPosition (5000);
    EXPECT_TRUE (bench.invoke (CommandIds::rewind));
    EXPECT_EQ (bench.players->getSamplePlayer().getPlayPosition(), 100);
}

TEST_F (ActionManagerTest, RefreshFileBrowserBroadcastsItsMessage)
{
    // The recorder exists before the command, so it catches the broadcast.
    BroadcastRecorder recorder;
    EXPECT_TRUE (bench.invoke (CommandIds::refreshFileBrowser));
    EXPECT_TRUE (recorder.waitFor (MessageIds::refreshFileBrowser));
}

TEST_F (ActionManagerTest, InitializeGlobalAsksFirst)
{
    auto& global = bench.dataCenter->getGlobalData();
    global.setField (GlobalData::globalMidiChannel, 9);

    // The first invoke only shows a confirmation with Cancel; the global data keeps channel 9.
    EXPECT_TRUE (bench.invoke (CommandIds::initGlobal));
    ASSERT_EQ (bench.boxes.getShown().size(), 1u);
    EXPECT_EQ (bench.boxes.getShown()[0].title, "Initialize Global");
    EXPECT_EQ (bench.boxes.getShown()[0].message, "Do you really want to initialize the global data?");
    EXPECT_TRUE (bench.boxes.getShown()[0].withCancel);
    EXPECT_EQ (global.getField (GlobalData::globalMidiChannel), 9);

    BroadcastRecorder recorder;
    // With the confirmation answered yes, the second invoke resets the global data and broadcasts
    // dataChanged.
    bench.boxes.answerConfirmation (true);
    EXPECT_TRUE (bench.invoke (CommandIds::initGlobal));
    EXPECT_NE (global.getField (GlobalData::globalMidiChannel), 9);
    EXPECT_TRUE (recorder.waitFor (MessageIds::dataChanged));
}

TEST_F (ActionManagerTest, WindowCommandsGoToTheGui)
{
    EXPECT_TRUE (bench.invoke (CommandIds::preferences));
    EXPECT_TRUE (bench.invoke (CommandIds::showBankMemory));
    // Each invoke is counted: two calls give bankMemoryShown 2.
    EXPECT_TRUE (bench.invoke (CommandIds::showBankMemory));
    EXPECT_TRUE (bench.invoke (CommandIds::about));
    EXPECT_EQ (bench.gui.preferencesShown, 1);
    EXPECT_EQ (bench.gui.bankMemoryShown, 2);
    EXPECT_EQ (bench.gui.aboutShown, 1);
}

TEST_F (ActionManagerTest, CommandsWithoutWorkHereChangeNothing)
{
    // These commands are enabled and succeed, but open no session dialog and record no undo step.
    for (int id : { CommandIds::initBank, CommandIds::receiveBank, CommandIds::writeBank })
    {
        EXPECT_TRUE (bench.isEnabled (id));
        EXPECT_TRUE (bench.invoke (id));
    }
    EXPECT_TRUE (bench.gui.sessionDialogs.empty());
    EXPECT_FALSE (bench.history.canUndo());
}
