/*
 * Tests the undoable audio actions (wave edits, sample-rate conversion, clearing, and dragging to
 * swap or copy) by recording each through the fixture's `record` helper. Each test keeps
 * `SampleData` copies of the states before and after, and compares them with `sameAudio` after
 * undo and redo. Notices, `refreshedSamples`, `selectionClears` and `center`'s modified flag check
 * the side effects. Message boxes are scripted, so a refused conversion or copy is seen as a shown
 * key instead of a dialog. A refused action must leave no undo step and no trace.
 */
#include "history/HistoryTestSupport.h"
#include "support/ScriptedMessageBoxes.h"

#include "audio/edit/WaveOperations.h"
#include "history/SampleAudioActions.h"
#include "history/TransactionNames.h"

using namespace HistoryTestSupport;

namespace
{
struct SampleAudioActionsTest : HistoryFixture
{
    // Declared before `installedBoxes`: members are built in declaration order, so `boxes` exists
    // before the scoped installer that refers to it is built.
    ScriptedMessageBoxes boxes;
    ScopedMessageBoxes installedBoxes { boxes };

    // Every slot so full that the bank is over its sample memory.
    void fillOverBudget()
    {
        for (int i = 0; i < SampleSet::numSamples; ++i)
            sample (i).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);
    }

    // Undoes until the history refuses, which leaves every sample at its oldest remembered state,
    // and returns how many steps there were.
    int countUndoSteps()
    {
        int steps = 0;
        while (history.undo())
            ++steps;
        return steps;
    }
};

// Selects frames `start` to `end` on both channels.
WaveSelectedStatus selectionOf (int start, int end)
{
    WaveSelectedStatus selection;
    selection.start = start;
    selection.end = end;
    // Both channel flags are set, so the operations act on both channels of the stereo test
    // samples.
    selection.channelFlags[0] = selection.channelFlags[1] = 1;
    return selection;
}
}

TEST_F (SampleAudioActionsTest, AWaveEditIsUndoneToTheAudioBeforeIt)
{
    fillDistinct (sample (5), 2, 1000, 1, "WAVE");
    const SampleData before (sample (5));
    // A clean start, so the undo below must bring the flag back to unmodified.
    center.clearModified();

    auto* action = new EditSampleAction (WaveOperations::truncate, 5, selectionOf (100, 199));
    ASSERT_TRUE (record (TransactionNames::waveEdit, action));
    EXPECT_EQ (sample (5).getNumFrames(), 101);
    EXPECT_TRUE (notices.getSampleNotice (5));
    EXPECT_EQ (refreshedSamples, std::vector<int> { 5 });
    EXPECT_TRUE (center.isModified());
    // The size counts the audio before the edit (2 × 2 × 1000 = 4000), not the 101 frames left
    // after it, plus the action object.
    EXPECT_EQ (action->getSizeInUnits(), 2 * 2 * 1000 + (int) sizeof (EditSampleAction));
    const SampleData truncated (sample (5));

    // Cleared so the undo has to set the notice again.
    notices.setSampleNotice (5, false);
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (sameAudio (sample (5), before));
    // The undo restores the name along with the audio.
    EXPECT_EQ (sample (5).getName(), "WAVE");
    EXPECT_TRUE (notices.getSampleNotice (5));
    EXPECT_FALSE (center.isModified());

    // Redo runs the operation again on the selection it was made with.
    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (sameAudio (sample (5), truncated));
}

TEST_F (SampleAudioActionsTest, EveryWaveOperationIsUndoneAndRedoneFrameForFrame)
{
    const struct
    {
        const char* name;
        EditSampleAction::WaveOperation operation;
    } operations[] = {
        { "delete", WaveOperations::deleteSelection },
        { "truncate", WaveOperations::truncate },
        { "silence", WaveOperations::silence },
        { "normalize", WaveOperations::normalize },
        { "fade in", WaveOperations::fadeIn },
        { "fade out", WaveOperations::fadeOut },
    };

    for (const auto& op : operations)
    {
        SCOPED_TRACE (op.name);
        // Refilled on each round with the same fill, so every operation starts from identical
        // audio. The steps of earlier rounds stay in the history below it.
        fillDistinct (sample (5), 2, 1000, 2);
        const SampleData before (sample (5));

        ASSERT_TRUE (record (TransactionNames::waveEdit, new EditSampleAction (op.operation, 5, selectionOf (100, 199))));
        const SampleData edited (sample (5));
        // Without this guard, an operation that changed nothing would pass the undo check
        // trivially.
        EXPECT_FALSE (sameAudio (edited, before)) << "the operation changed nothing to undo";

        ASSERT_TRUE (history.undo());
        EXPECT_TRUE (sameAudio (sample (5), before));
        ASSERT_TRUE (history.redo());
        EXPECT_TRUE (sameAudio (sample (5), edited));
    }
}

TEST_F (SampleAudioActionsTest, ARateConversionCountsTheAudioItReplacedAndClearsTheSelection)
{
    fillDistinct (sample (0), 2, 8000, 3);
    const SampleData before (sample (0));

    auto* action = new FsConvertAction (0, 24000);
    ASSERT_TRUE (record (TransactionNames::fsConvert, action));
    EXPECT_EQ (sample (0).getSampleRate(), 24000.0);
    EXPECT_EQ (sample (0).getNumFrames(), 4001) << "4000 real frames of 7999 and the guard";
    // The selection is cleared once on the conversion and once more on the undo.
    EXPECT_EQ (selectionClears, 1);
    EXPECT_TRUE (notices.getSampleNotice (0));
    // The units count the 8000-frame source audio, 2 × 2 × 8000 = 32000, plus the action object.
    EXPECT_EQ (action->getSizeInUnits(), 2 * 2 * 8000 + (int) sizeof (FsConvertAction));
    const SampleData converted (sample (0));

    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (sameAudio (sample (0), before));
    EXPECT_EQ (selectionClears, 2);
    // Undoing a conversion needs no memory check and shows no box.
    EXPECT_TRUE (boxes.getShown().empty());

    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (sameAudio (sample (0), converted));
}

TEST_F (SampleAudioActionsTest, AConversionThatDoesNotFitLeavesNoUndoStep)
{
    // 4 MB of 6 kHz audio would take eight times as much at 48 kHz.
    sample (0).resize (1, 2000000, 6000.0, false);
    center.clearModified();

    // `record` reports false, and the sample keeps its frames and rate.
    EXPECT_FALSE (record (TransactionNames::fsConvert, new FsConvertAction (0, 48000)));
    EXPECT_EQ (sample (0).getNumFrames(), 2000000);
    EXPECT_EQ (sample (0).getSampleRate(), 6000.0);
    // Neither an undo step, a modified flag nor a notice is left behind.
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (center.isModified());
    EXPECT_FALSE (notices.getSampleNotice (0));
    ASSERT_EQ (boxes.getShown().size(), 1u);
    // Exactly one error box is shown, identified by its message key.
    EXPECT_EQ (boxes.getShown()[0].key, "Error_NoFreeMemoryToFsConvert");
}

TEST_F (SampleAudioActionsTest, TheHistoryDropsTheOldestConversionsBeyondItsUnits)
{
    // An 8-second stereo sample at 48 kHz counts about 1.5 million units:
    // six conversions fit in the 10 million, the seventh pushes out the first.
    constexpr int frames = 8 * 48000;

    for (int i = 0; i < 7; ++i)
    {
        sample (i).resize (2, frames, 48000.0, false);
        // Each conversion is its own undo step, on a different slot.
        ASSERT_TRUE (record (TransactionNames::fsConvert, new FsConvertAction (i, 24000)));
    }

    // Each conversion counts 2 × 2 × 384000 = 1536000 units plus the action: six are about 9.2
    // million, seven would be about 10.8 million.
    const int units = 2 * 2 * frames + (int) sizeof (FsConvertAction);
    EXPECT_EQ (history.getNumberOfUnitsTakenUpByStoredCommands(), 6 * units);
    EXPECT_EQ (countUndoSteps(), 6);
    // Sample 0 stays at the converted rate because its step was dropped, while sample 1 was undone
    // back to 48 kHz.
    EXPECT_EQ (sample (0).getSampleRate(), 24000.0) << "the oldest step is gone";
    EXPECT_EQ (sample (1).getSampleRate(), 48000.0);
}

// The device keeps the cleared sample until the empty slot is sent.
TEST_F (SampleAudioActionsTest, ClearingEmptiesTheSlotAndUndoPutsBackItsNotice)
{
    fillDistinct (sample (9), 2, 500, 4, "CLEARME");
    const SampleData before (sample (9));

    ASSERT_TRUE (record (TransactionNames::clearSample, new ClearSampleAction (9)));
    // The cleared slot has no frames, the default name and default parameters.
    EXPECT_EQ (sample (9).getNumFrames(), 0);
    EXPECT_EQ (sample (9).getName(), "INITSMPL");
    EXPECT_EQ (sample (9).getParameter (SampleData::level), SampleData::getParameterDefault (SampleData::level));
    EXPECT_TRUE (notices.getSampleNotice (9));
    EXPECT_EQ (selectionClears, 1);
    const SampleData cleared (sample (9));

    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (sameAudio (sample (9), before));
    EXPECT_EQ (sample (9).getName(), "CLEARME");
    EXPECT_EQ (sample (9).getParameter (SampleData::level), 99);
    // Before any transmission, undo takes the notice back off: the slot is as it was before the
    // clear.
    EXPECT_FALSE (notices.getSampleNotice (9));
    // The slot is refreshed once for the clear and once for the undo.
    EXPECT_EQ (refreshedSamples, (std::vector<int> { 9, 9 }));

    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (sameAudio (sample (9), cleared));
    // The redo marks the slot again.
    EXPECT_TRUE (notices.getSampleNotice (9));

    // The empty slot transmitted: undo brings back what the device lacks.
    notices.setSampleNotice (9, false);
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (notices.getSampleNotice (9));
}

TEST_F (SampleAudioActionsTest, DraggingSwapsAndUndoPutsBothBack)
{
    fillDistinct (sample (1), 2, 100, 5, "ONE");
    fillDistinct (sample (2), 2, 200, 6, "TWO");
    const SampleData one (sample (1)), two (sample (2));
    center.clearModified();

    // `false` asks for a swap; the copy test passes `true`.
    ASSERT_TRUE (record (TransactionNames::swapSample, new DragSampleAction (1, 2, false)));
    EXPECT_EQ (sample (1).getName(), "TWO");
    EXPECT_EQ (sample (2).getName(), "ONE");
    EXPECT_TRUE (sameAudio (sample (1), two));
    EXPECT_TRUE (sameAudio (sample (2), one));
    EXPECT_TRUE (notices.getSampleNotice (1));
    EXPECT_TRUE (notices.getSampleNotice (2));

    // Cleared so that the undo must mark both slots again.
    notices.clearAll();
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (sample (1).getName(), "ONE");
    EXPECT_EQ (sample (2).getName(), "TWO");
    EXPECT_TRUE (sameAudio (sample (1), one));
    EXPECT_TRUE (sameAudio (sample (2), two));
    EXPECT_TRUE (notices.getSampleNotice (1));
    EXPECT_TRUE (notices.getSampleNotice (2));
    // The swap and its undo leave the modified state as it was.
    EXPECT_FALSE (center.isModified());

    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (sameAudio (sample (1), two));
    EXPECT_TRUE (sameAudio (sample (2), one));
}

TEST_F (SampleAudioActionsTest, DraggingCopiesAndUndoPutsTheDestinationBack)
{
    fillDistinct (sample (1), 2, 100, 5, "ONE");
    fillDistinct (sample (2), 2, 200, 6, "TWO");
    const SampleData one (sample (1)), two (sample (2));

    ASSERT_TRUE (record (TransactionNames::copySample, new DragSampleAction (1, 2, true)));
    EXPECT_EQ (sample (2).getName(), "ONE");
    // The copy puts the source's audio and name into the destination.
    EXPECT_TRUE (sameAudio (sample (2), one));

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (sample (2).getName(), "TWO");
    EXPECT_TRUE (sameAudio (sample (2), two));
    EXPECT_EQ (sample (1).getName(), "ONE");
    EXPECT_TRUE (sameAudio (sample (1), one));
    // The undo refreshes the destination slot last.
    EXPECT_EQ (refreshedSamples.back(), 2);

    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (sameAudio (sample (2), one));
}

TEST_F (SampleAudioActionsTest, ACopyTheMemoryCheckRefusesRecordsNothing)
{
    // Every slot is over the budget, so the copy's memory check refuses it.
    fillOverBudget();
    center.clearModified();

    EXPECT_FALSE (record (TransactionNames::copySample, new DragSampleAction (0, 1, true)));
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (center.isModified());
    // The destination gets no notice.
    EXPECT_FALSE (notices.getSampleNotice (1));
    ASSERT_EQ (boxes.getShown().size(), 1u);
    // Exactly one error box is shown, identified by its message key.
    EXPECT_EQ (boxes.getShown()[0].key, "Error_NoFreeMemoryToCopySample");

    // Swapping needs no memory.
    EXPECT_TRUE (record (TransactionNames::swapSample, new DragSampleAction (0, 1, false)));
}
