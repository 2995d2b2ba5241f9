/*
 * Exercises BankItemOperations, which cuts, copies, pastes, clears and swaps samples and patterns
 * between bank slots and a clipboard as named undo steps, over the history fixture's data center
 * and undo manager. Each test uses a MemoryClipboard of its own, and scripted message boxes record
 * which warning a refusal shows. The tests cover round trips and their undo, refusal when the
 * clipboard cannot be written or holds no usable data, the memory check a paste makes before it
 * changes anything, the raw layout a pattern travels in, and clipboard puts and gets from two
 * threads.
 */
#include "history/HistoryTestSupport.h"
#include "support/ScriptedMessageBoxes.h"

#include "data/MemoryClipboard.h"
#include "history/BankItemOperations.h"

#include <thread>

using namespace HistoryTestSupport;
using TestSupport::Bytes;

namespace
{
// A clipboard that another program keeps locked: nothing can be put there.
struct LockedClipboard : Clipboard
{
    // Every put, get and holds fails, as for a clipboard that cannot be reached.
    bool put (const juce::String&, const void*, size_t) override { return false; }
    bool get (const juce::String&, juce::MemoryBlock&) const override { return false; }
    bool holds (const juce::String&) const override { return false; }
};

struct BankItemOperationsTest : HistoryFixture
{
    // Fails the test when the format is absent, and returns a copy of the clipboard's bytes.
    Bytes clipboardBytes (const juce::String& format) const
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (clipboard.get (format, block));
        auto* p = static_cast<const uint8_t*> (block.getData());
        return Bytes (p, p + block.getSize());
    }

    // Undoes until nothing is left, so it both counts the steps and rewinds the whole history.
    int countUndoSteps()
    {
        int steps = 0;
        while (history.undo())
            ++steps;
        return steps;
    }

    ScriptedMessageBoxes boxes;
    // Installs the scripted boxes for the fixture's lifetime, so no real dialog opens.
    ScopedMessageBoxes installedBoxes { boxes };
    // The test's own: the system's clipboard (on Windows) is shared with
    // the tests that run beside this one.
    MemoryClipboard clipboard;
    // Members are built in declaration order, so the clipboard must come before the operations
    // that hold it.
    BankItemOperations operations { center, history, clipboard };
};
}

TEST_F (BankItemOperationsTest, CutAndPasteMoveASampleInTwoUndoSteps)
{
    fillDistinct (sample (4), 2, 300, 1, "MOVED");
    sample (4).setParameter (SampleData::pan, 7);
    // Copies taken before the cut, to compare against once the undos have run.
    const SampleData moved (sample (4)), emptySlot (sample (20));

    ASSERT_TRUE (operations.cutSample (4));
    EXPECT_EQ (sample (4).getNumFrames(), 0);
    EXPECT_EQ (history.getUndoDescription(), "CutSample");
    EXPECT_TRUE (notices.getSampleNotice (4)) << "the device still holds the cut sample";

    // The clipboard holds one whole sample chunk: 16-bit stereo PCM of 300
    // frames after the chunk's fixed part.
    const auto chunk = clipboardBytes (BankItemOperations::sampleFormat);
    EXPECT_EQ (Bytes (chunk.begin(), chunk.begin() + 8), (Bytes { '3', '8', '7', '2', 'S', 'm', 'p', 'D' }));
    // 300 stereo frames of 2 bytes each come to 1200 bytes, so the chunk holds at least that many
    // after its fixed part.
    EXPECT_GE (chunk.size(), 300u * 4u);

    ASSERT_TRUE (operations.pasteSample (20));
    EXPECT_EQ (sample (20).getName(), "MOVED");
    EXPECT_EQ (sample (20).getNumFrames(), 300);
    EXPECT_EQ (sample (20).getParameter (SampleData::pan), 7);
    EXPECT_EQ (history.getUndoDescription(), "PasteSample");

    // Undo goes one step at a time: first the paste empties slot 20 while slot 4 stays cut, then
    // the cut is undone.
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (sameAudio (sample (20), emptySlot));
    EXPECT_EQ (sample (4).getNumFrames(), 0);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (sample (4).getName(), "MOVED");
    EXPECT_TRUE (sameAudio (sample (4), moved));
    EXPECT_FALSE (notices.getSampleNotice (4)) << "the notice is back as the cut found it";
}

TEST_F (BankItemOperationsTest, ACutThatCannotReachTheClipboardKeepsTheSample)
{
    LockedClipboard locked;
    BankItemOperations lockedOperations (center, history, locked);
    fill (sample (2), 1, 100, 0.3f, "PRECIOUS");
    // Clearing the modified mark lets the check below show that the refused cut changed nothing.
    center.clearModified();

    // Pattern cuts are refused the same way when the clipboard cannot be written.
    EXPECT_FALSE (lockedOperations.cutSample (2));
    EXPECT_FALSE (lockedOperations.cutPattern (2));
    EXPECT_EQ (sample (2).getName(), "PRECIOUS");
    EXPECT_EQ (sample (2).getNumFrames(), 100);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (center.isModified());
}

TEST_F (BankItemOperationsTest, PasteWithoutClipboardDataChangesNothing)
{
    EXPECT_FALSE (operations.pasteSample (0));
    EXPECT_FALSE (operations.pastePattern (0));
    EXPECT_FALSE (history.canUndo());

    // Bytes that are not a sample chunk are ignored as well.
    clipboard.put (BankItemOperations::sampleFormat, "3872SmpD", 8);
    EXPECT_FALSE (operations.pasteSample (0));
    EXPECT_FALSE (history.canUndo());
    EXPECT_TRUE (boxes.getShown().empty());
}

TEST_F (BankItemOperationsTest, APasteNeedsRoomForWhatItBringsButClearAndCutDoNot)
{
    // Two blocks of 32 KiB on the clipboard, one left in the bank.
    sample (0).resize (2, 2 * 32768 / 4, 48000.0, false);
    ASSERT_TRUE (operations.copySample (0));
    sample (5).resize (2, 465 * 32768 / 4, 48000.0, false);
    ASSERT_EQ (bank().getFreeSampleMemory(), 32768);

    // An empty slot needs both blocks from free memory, so the paste is refused with a warning and
    // no step.
    EXPECT_FALSE (operations.pasteSample (1));
    ASSERT_EQ (boxes.getShown().size(), 1u);
    EXPECT_EQ (boxes.getShown()[0].key, "Error_NoFreeMemoryToCopySample");
    EXPECT_EQ (sample (1).getNumFrames(), 0);
    EXPECT_FALSE (history.canUndo());
    // Over sample 0 the paste succeeds, since the sample it replaces frees the same two blocks.
    EXPECT_TRUE (operations.pasteSample (0)) << "in place of a sample as large";

    // Patterns alike: the clipboard's 65535 bytes need 32 pages of 2048.
    auto& source = *bank().getPattern (0);
    ASSERT_TRUE (source.setSize (65535));
    ASSERT_TRUE (operations.copyPattern (0));
    for (int k = 1; k < 5; ++k)
        ASSERT_TRUE (bank().getPattern (k)->setSize (65535));
    // Five 65535-byte patterns take 32 pages each and eleven others one page each, leaving 43008
    // bytes, that is 21 pages, short of the 32 the clipboard's pattern needs.
    ASSERT_EQ (bank().getFreePatternMemory(), 393216 - 5 * 65536 - 11 * 2048);
    EXPECT_FALSE (operations.pastePattern (6));
    // Copying one pattern over another makes the same memory check and shows the same warning.
    EXPECT_FALSE (operations.copyPatternOver (0, 6));
    EXPECT_EQ (boxes.getShown().back().key, "Error_NoFreeMemoryToCopyPattern");
    EXPECT_EQ (bank().getPattern (6)->getSize(), SequenceData::initialPatternSize);

    // Clearing and cutting only free memory, so they succeed with none free; with the paste over
    // sample 0 they make three steps.
    EXPECT_TRUE (operations.clearSample (1));
    EXPECT_TRUE (operations.cutSample (0));
    EXPECT_EQ (sample (0).getNumFrames(), 0);
    EXPECT_EQ (countUndoSteps(), 3);
}

TEST_F (BankItemOperationsTest, APatternTravelsAsItsRawBlockByteForByte)
{
    auto& pattern = *bank().getPattern (3);
    ASSERT_TRUE (pattern.setSize (1400));
    pattern.setName ("VERSE");
    // The last byte is marked, so the check below shows the whole block travelled.
    pattern.getBytes()[1399] = 0x42;
    const auto original = pattern.getBlock();

    ASSERT_TRUE (operations.copyPattern (3));
    const auto onClipboard = clipboardBytes (BankItemOperations::patternFormat);
    ASSERT_EQ (onClipboard.size(), 1400u);
    // The block starts with its 4-byte tag, and its name sits at bytes 488 to 495, padded with
    // spaces to eight.
    EXPECT_EQ (Bytes (onClipboard.begin(), onClipboard.begin() + 4), (Bytes { 'S', 'E', 'Q', 'P' }));
    EXPECT_EQ (Bytes (onClipboard.begin() + 488, onClipboard.begin() + 496), (Bytes { 'V', 'E', 'R', 'S', 'E', ' ', ' ', ' ' }));
    EXPECT_FALSE (history.canUndo()) << "copying changes nothing";

    // Into another bank.
    bank().getSequenceSet().copyFrom (SequenceSet());
    history.clearUndoHistory();
    ASSERT_TRUE (operations.pastePattern (9));
    EXPECT_EQ (bank().getPattern (9)->getBlock(), original);
    EXPECT_EQ (bank().getPattern (9)->getName(), "VERSE");
    EXPECT_EQ (history.getUndoDescription(), "PasteSequence");
}

TEST_F (BankItemOperationsTest, PatternDataLongerThanAPatternIsRefused)
{
    // One byte more than a pattern can hold, all zero.
    const juce::MemoryBlock tooLong ((size_t) SequenceData::maximumSize + 1, true);
    clipboard.put (BankItemOperations::patternFormat, tooLong.getData(), tooLong.getSize());

    EXPECT_FALSE (operations.pastePattern (0));
    EXPECT_EQ (bank().getPattern (0)->getSize(), SequenceData::initialPatternSize);
    EXPECT_FALSE (history.canUndo());
}

TEST_F (BankItemOperationsTest, PatternsAreCutClearedCopiedAndSwapped)
{
    for (int i = 0; i < 4; ++i)
        bank().getPattern (i)->setName ("P" + juce::String (i));

    ASSERT_TRUE (operations.cutPattern (0));
    // A cut pattern takes the initial name.
    EXPECT_EQ (bank().getPattern (0)->getName(), "INITPTRN");
    EXPECT_EQ (history.getUndoDescription(), "CutSequence");
    ASSERT_TRUE (operations.clearPattern (1));
    EXPECT_EQ (history.getUndoDescription(), "ClearSequence");
    ASSERT_TRUE (operations.copyPatternOver (2, 1));
    EXPECT_EQ (bank().getPattern (1)->getName(), "P2");
    EXPECT_EQ (history.getUndoDescription(), "CopySequence");

    ASSERT_TRUE (operations.swapPatterns (2, 3));
    EXPECT_EQ (bank().getPattern (2)->getName(), "P3");
    EXPECT_EQ (bank().getPattern (3)->getName(), "P2");
    EXPECT_EQ (history.getUndoDescription(), "SwapSequence");

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (bank().getPattern (2)->getName(), "P2");
    EXPECT_EQ (bank().getPattern (3)->getName(), "P3");
    // The three steps left are the copy, the clear and the cut, and undoing them brings back the
    // first two names.
    EXPECT_EQ (countUndoSteps(), 3);
    EXPECT_EQ (bank().getPattern (0)->getName(), "P0");
    EXPECT_EQ (bank().getPattern (1)->getName(), "P1");

    // Index 16 is refused for either slot, and no undo step is made.
    EXPECT_FALSE (operations.swapPatterns (3, 16));
    EXPECT_FALSE (operations.copyPatternOver (16, 0));
    EXPECT_FALSE (history.canUndo());
}

TEST_F (BankItemOperationsTest, TheClipboardHoldsOnePutAtATimeForEveryThread)
{
    ASSERT_TRUE (operations.copySample (0));
    ASSERT_TRUE (operations.copyPattern (0));
    // The copied pattern replaces the copied sample: the clipboard keeps only the last put's
    // format.
    EXPECT_TRUE (clipboard.holds (BankItemOperations::patternFormat));
    EXPECT_FALSE (clipboard.holds (BankItemOperations::sampleFormat));

    // Puts and gets from two threads at once see whole blocks only.
    const juce::MemoryBlock a (1000, true);
    juce::MemoryBlock b (2000);
    b.fillWith (1);
    std::thread writer ([&]
    {
        for (int i = 0; i < 2000; ++i)
            clipboard.put ("Test", (i % 2 == 0 ? a : b).getData(), (i % 2 == 0 ? a : b).getSize());
    });

    bool onlyWholeBlocks = true;
    for (int i = 0; i < 2000; ++i)
    {
        juce::MemoryBlock seen;
        // A get may fail before the writer's first put; only reads that succeed are checked.
        if (clipboard.get ("Test", seen))
            onlyWholeBlocks = onlyWholeBlocks && (seen == a || seen == b);
    }

    // The writer is joined before the result is checked, so every put has finished.
    writer.join();
    EXPECT_TRUE (onlyWholeBlocks);
}
