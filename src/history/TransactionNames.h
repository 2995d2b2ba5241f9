/*
 * One string constant for each kind of undo transaction, plus menuTextKey, which turns any of them
 * into the key for its menu text; for example, cutSample gives "UndoableAction_CutSample".
 */
#pragma once

#include <juce_core/juce_core.h>

// The names of the undo transactions. The Edit menu shows the text of the
// string-table key "UndoableAction_" + name.
namespace TransactionNames
{
    // Each value is also a key suffix, so renaming one means renaming the matching string-table
    // entry too.
    inline const juce::String editSampleParameter   { "EditSampleParameter" };
    inline const juce::String editSampleName        { "EditSampleName" };
    inline const juce::String editBankParameter     { "EditBankParameter" };
    inline const juce::String editEffectParameter   { "EditEffectParameter" };
    inline const juce::String editSequenceParameter { "EditSequenceParameter" };
    inline const juce::String waveEdit              { "WaveEdit" };
    inline const juce::String fsConvert             { "FsConvert" };
    inline const juce::String copySample            { "CopySample" };
    inline const juce::String swapSample            { "SwapSample" };
    inline const juce::String cutSample             { "CutSample" };
    inline const juce::String pasteSample           { "PasteSample" };
    inline const juce::String clearSample           { "ClearSample" };
    // Pattern transactions carry Sequence in their names, so their keys read
    // UndoableAction_CopySequence and so on.
    inline const juce::String copySequence          { "CopySequence" };
    inline const juce::String swapSequence          { "SwapSequence" };
    inline const juce::String cutSequence           { "CutSequence" };
    inline const juce::String pasteSequence         { "PasteSequence" };
    inline const juce::String clearSequence         { "ClearSequence" };
    inline const juce::String loadSample            { "LoadSample" };
    inline const juce::String importSample          { "ImportSample" };
    inline const juce::String loadSequence          { "LoadSequence" };
    inline const juce::String importSmf             { "ImportSmf" };
    inline const juce::String receiveSample         { "ReceiveSample" };
    inline const juce::String receiveEffect         { "ReceiveEffect" };
    inline const juce::String receiveSequence       { "ReceiveSequence" };
    inline const juce::String importKit             { "ImportKit" };
    inline const juce::String receiveComparedItems  { "ReceiveComparedItems" };

    // The string-table key of a transaction's menu text.
    inline juce::String menuTextKey (const juce::String& name) { return "UndoableAction_" + name; }
}
