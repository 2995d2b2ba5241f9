/*
 * Walks a backup or a single sample file chunk by chunk and reports each bank, sample and pattern
 * to a visitor, without loading the rest. A backup holds a bank set and global data. Each bank
 * holds parameters, samples, patterns and an effect, taken in the order they appear and each at
 * most once. Sample and pattern chunks are handed to the visitor with the stream at their start,
 * and walkLeaf then moves the stream to the chunk's end. Bank parameters, the effect and the
 * global data are read into members that are reused from bank to bank.
 */
#include "library/BankChunkWalker.h"

#include "data/AllData.h"
#include "app/Exception.h"
#include "data/Chunk.h"
#include "library/LibraryItem.h"

namespace
{
constexpr size_t partsOfABackup = 2;   // the bank set and the global data
constexpr size_t partsOfABank = 4;     // parameters, samples, patterns and effect
}

BankChunkWalker::BankChunkWalker (Visitor& v)
    : visitor (v)
{
}

// The stream stands at a leaf chunk of the given id, which the set has
// already peeked. Whether the visitor reads the chunk or not, the walk goes
// on after its end.
void BankChunkWalker::walkLeaf (juce::InputStream& stream, const juce::String& chunkId, const std::function<void()>& visit)
{
    const auto start = stream.getPosition();
    ChunkReader header;
    header.readFrom (stream, chunkId);
    // The header is read only to find the chunk's end; rewinding lets the visitor read the chunk
    // from its start.
    stream.setPosition (start);

    visit();
    stream.setPosition (header.chunkEnd());
}

void BankChunkWalker::walkBackup (juce::InputStream& stream)
{
    bool banksSeen = false, globalSeen = false;

    // Each flag lets its part be taken once. A second bank set, a second global chunk or any other
    // chunk makes the callback return false.
    SetChunk::read (stream, AllData::chunkId, partsOfABackup, [&]
    {
        if (! banksSeen && Chunk::peekId (stream, BankSet::chunkId))
        {
            int next = 0;
            SetChunk::read (stream, BankSet::chunkId, BankSet::numBanks, [&]
            {
                // Banks are numbered in the order they appear, from 0 up to numBanks; a chunk that
                // is not a bank makes the callback return false.
                if (next >= BankSet::numBanks || ! Chunk::peekId (stream, BankData::chunkId))
                    return false;
                walkBank (stream, next++);
                return true;
            });
            // The assignment yields true as the callback's result.
            return banksSeen = true;
        }

        if (! globalSeen && Chunk::peekId (stream, GlobalData::chunkId))
        {
            global.readFrom (stream);
            return globalSeen = true;
        }

        return false;
    });
}

void BankChunkWalker::walkBank (juce::InputStream& stream, int bank)
{
    bool parametersSeen = false, samplesSeen = false, patternsSeen = false, effectSeen = false;
    // Reset for each bank, so a bank without a parameter chunk is reported with the default name
    // and tempo rather than the previous bank's.
    bankParameters.resetParameters();

    SetChunk::read (stream, BankData::chunkId, partsOfABank, [&]
    {
        if (! parametersSeen && Chunk::peekId (stream, BankParameter::chunkId))
        {
            bankParameters.getParameterChild().readFrom (stream);
            return parametersSeen = true;
        }

        if (! samplesSeen && Chunk::peekId (stream, SampleSet::chunkId))
        {
            walkSampleSet (stream, bank);
            return samplesSeen = true;
        }

        if (! patternsSeen && Chunk::peekId (stream, SequenceSet::chunkId))
        {
            walkPatternSet (stream, bank);
            return patternsSeen = true;
        }

        if (! effectSeen && Chunk::peekId (stream, EffectData::chunkId))
        {
            effect.readFrom (stream);
            return effectSeen = true;
        }

        return false;
    });

    // Reported after the whole bank has been walked, so its samples and patterns reach the visitor
    // before the bank itself does.
    visitor.bankFound (bank, bankParameters.getName(), bankParameters.getTempo());
}

void BankChunkWalker::walkSampleSet (juce::InputStream& stream, int bank)
{
    int next = 0;

    SetChunk::read (stream, SampleSet::chunkId, SampleSet::numSamples, [&]
    {
        if (next >= SampleSet::numSamples || ! Chunk::peekId (stream, SampleData::chunkId))
            return false;

        // next is incremented only after the visit, so the visitor sees this chunk's slot, 0 for
        // the first.
        walkLeaf (stream, SampleData::chunkId, [&] { visitor.sampleFound (bank, next, stream); });
        ++next;
        return true;
    });
}

void BankChunkWalker::walkPatternSet (juce::InputStream& stream, int bank)
{
    int next = 0;

    SetChunk::read (stream, SequenceSet::chunkId, SequenceSet::numPatterns, [&]
    {
        if (next >= SequenceSet::numPatterns || ! Chunk::peekId (stream, SequenceData::chunkId))
            return false;

        walkLeaf (stream, SequenceData::chunkId, [&] { visitor.patternFound (bank, next, stream); });
        ++next;
        return true;
    });
}

void BankChunkWalker::walkSampleFile (juce::InputStream& stream)
{
    // As a sample file is opened: anything but a sample chunk is refused
    // with the sample's own message.
    if (! Chunk::peekId (stream, SampleData::chunkId))
        throw Exception ("Error_FileFailedToReadSampleHeader");

    // A lone sample file has no bank or slot, so the visitor gets LibraryItem's markers for both.
    walkLeaf (stream, SampleData::chunkId, [&] { visitor.sampleFound (LibraryItem::noBank, LibraryItem::noSlot, stream); });
}
