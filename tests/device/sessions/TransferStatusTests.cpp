/*
 * Checks how TransferStatus builds the names used in progress text and how the bank selection
 * states keep their choices. Samples are named by note, banks by letter and patterns from one, and
 * line() wraps a label in a pre text and a post text taken from the resource strings. The
 * selection states accept only indices 0 to 7 and ignore any others.
 */
#include "device/sessions/BankSelectionState.h"
#include "device/sessions/TransferStatus.h"
#include "resources/CZQVResource.h"

#include <gtest/gtest.h>

TEST (TransferStatus, SamplesAreNamedByTheNoteTheySitOn)
{
    // The index counts semitones upward from C3: 22 is one octave plus ten semitones, giving A#4,
    // and 35 is two octaves plus eleven, giving B5.
    EXPECT_EQ (TransferStatus::sampleLabel (0), "C3");
    EXPECT_EQ (TransferStatus::sampleLabel (1), "C#3");
    EXPECT_EQ (TransferStatus::sampleLabel (11), "B3");
    EXPECT_EQ (TransferStatus::sampleLabel (12), "C4");
    EXPECT_EQ (TransferStatus::sampleLabel (22), "A#4");
    EXPECT_EQ (TransferStatus::sampleLabel (35), "B5");
}

TEST (TransferStatus, BanksByLetterAndPatternsCountingFromOne)
{
    // The index is an offset from 'A', so 7 gives H.
    EXPECT_EQ (TransferStatus::bankLabel (0), "A");
    EXPECT_EQ (TransferStatus::bankLabel (7), "H");
    // Pattern labels add one to the index, so 15 is shown as 16.
    EXPECT_EQ (TransferStatus::patternLabel (0), "1");
    EXPECT_EQ (TransferStatus::patternLabel (15), "16");
}

TEST (TransferStatus, ALineIsThePreTextTheLabelAndThePostText)
{
    // The resource instance has to exist while line() looks up the text keys, and it is released
    // before the checks run.
    CZQVResource::getInstance();
    const auto sample = TransferStatus::line ({ "Communication_Status_BankReceive_Sample_Pre", "Communication_Status_BankReceive_Sample_Post" },
                                              TransferStatus::sampleLabel (0));
    const auto bank = TransferStatus::line ({ "Communication_Status_AllBankWrite_Bank_Pre", "Communication_Status_AllBankWrite_Bank_Post" },
                                            TransferStatus::bankLabel (2));
    const auto pattern = TransferStatus::line ({ "Communication_Status_SequenceSetWrite_Pre", "Communication_Status_SequenceSetWrite_Post" },
                                               TransferStatus::patternLabel (15));
    CZQVResource::releaseInstance();

    // The expected texts assume the English strings of the resource.
    EXPECT_EQ (sample, "Receiving sample C3...");
    EXPECT_EQ (bank, "Writing bank C...");
    EXPECT_EQ (pattern, "Transmitting pattern 16...");
}

TEST (BankSelectionState, CountsTheChosenBanksAndIgnoresIndicesOutsideAToH)
{
    ReceiveBankSelectionState selection;
    EXPECT_EQ (selection.getNumSelected(), 0);
    EXPECT_FALSE (selection.hasSeveralSelected());

    selection.setSelected (1, true);
    EXPECT_EQ (selection.getNumSelected(), 1);
    EXPECT_FALSE (selection.hasSeveralSelected());

    selection.setSelected (4, true);
    // Indices 8 and -1 lie outside A to H and are ignored, so only banks 1 and 4 count.
    selection.setSelected (8, true);
    selection.setSelected (-1, true);
    EXPECT_EQ (selection.getNumSelected(), 2);
    EXPECT_TRUE (selection.hasSeveralSelected());
    EXPECT_TRUE (selection.isSelected (4));
    EXPECT_FALSE (selection.isSelected (8));

    selection.setFileName (4, "LIVE_E");
    // A name set for an index out of range is dropped, and reading it returns an empty string.
    selection.setFileName (9, "nowhere");
    EXPECT_EQ (selection.getFileName (4), "LIVE_E");
    EXPECT_EQ (selection.getFileName (9), "");

    selection.clearSelection();
    EXPECT_EQ (selection.getNumSelected(), 0);
}

TEST (BankSelectionState, AWriteSelectionKeepsAFileAndANamePerBank)
{
    WriteBankSelectionState selection;
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("drums.plvr_bank");
    // A write selection keeps both a file and a display name for a bank; this is independent of
    // the bank being selected.
    selection.setFile (3, file, "DRUMS");
    selection.setSelected (3, true);

    EXPECT_EQ (selection.getFile (3), file);
    EXPECT_EQ (selection.getDisplayName (3), "DRUMS");
    // A bank that was never given a file returns a default-constructed juce::File.
    EXPECT_EQ (selection.getFile (2), juce::File());
    EXPECT_EQ (selection.getFlags()[3], true);
}
