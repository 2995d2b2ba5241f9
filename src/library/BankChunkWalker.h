#pragma once

#include "data/BankData.h"
#include "data/GlobalData.h"

// Walks the chunks of backups, bank files, sample files and pattern-set
// files as the program's readers take them (the same order, checks and
// Exceptions), but leaves each sample and pattern chunk to a visitor, which
// may read it, summarise it or skip it. Nothing is built that the visitor
// does not ask for: no audio is decoded, no swap file written.
class BankChunkWalker
{
public:
    class Visitor
    {
    public:
        virtual ~Visitor() = default;

        // A bank's parameters (bank is 0 to 7 in a backup, else
        // LibraryItem::noBank); banks without a parameter chunk keep the
        // default name and tempo.
        virtual void bankFound (int bank, const juce::String& name, int tempo) = 0;

        // The stream stands at a sample or pattern chunk; the visitor reads
        // it whole or leaves it (the walker then goes on after its end).
        // slot is LibraryItem::noSlot for a sample file of its own.
        virtual void sampleFound (int bank, int slot, juce::InputStream& stream) = 0;
        virtual void patternFound (int bank, int slot, juce::InputStream& stream) = 0;
    };

    explicit BankChunkWalker (Visitor& visitor);

    void walkBackup (juce::InputStream& stream);
    void walkBank (juce::InputStream& stream, int bank);
    void walkSampleFile (juce::InputStream& stream);
    void walkPatternSet (juce::InputStream& stream, int bank);

private:
    void walkSampleSet (juce::InputStream& stream, int bank);
    void walkLeaf (juce::InputStream& stream, const juce::String& chunkId, const std::function<void()>& visit);

    Visitor& visitor;
    BankData bankParameters;   // parses the parameter chunks
    EffectData effect;         // checks the effect chunks
    GlobalData global;         // checks the global chunk of a backup
};
