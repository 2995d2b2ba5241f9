/*
 * Keeps one bank's name, tempo and switch, which reach files through the BankParameter child as
 * the 64-byte parameter block, and works out how much of the device's sample and pattern memory
 * the bank leaves free. Copying handles the sample set, copied or moved, apart from everything
 * else, which is always copied.
 */
#include "data/BankData.h"

#include "app/Exception.h"
#include "data/ByteFields.h"
#include "data/Chunk.h"
#include "data/NameField.h"

#include <cstring>

namespace
{
// Byte offsets in the parameter block, as the layout in the header gives them; the switch is bit 7
// of byte 11.
constexpr int tempoOffset = 8;
constexpr int switchOffset = 11;
constexpr int audioInThruFxBit = 0x80;
}

bool BankParameter::writeTo (juce::OutputStream& stream)
{
    juce::MemoryBlock block ((size_t) BankData::parameterBlockSize);
    bank.buildParameterBlock (static_cast<uint8_t*> (block.getData()));
    return LeafChunk::write (stream, chunkId, block);
}

bool BankParameter::readFrom (juce::InputStream& stream)
{
    ChunkReader header;

    if (! header.readFrom (stream, chunkId))
        throw Exception ("Error_FileFailedToReadDataSetHeader");

    // A short block would mix the next chunk's bytes into the parameters.
    uint8_t block[BankData::parameterBlockSize];

    if (header.payloadSize < BankData::parameterBlockSize
        || stream.read (block, sizeof (block)) != (int) sizeof (block))
        throw Exception ("Error_FileFailedToReadDataSetHeader");

    bank.parseParameterBlock (block);
    // Skips any payload bytes past the 64 the block uses, so the next read starts at the next
    // chunk.
    stream.setPosition (header.chunkEnd());
    return true;
}

int BankParameter::getChunkSize() const
{
    return Chunk::headerSize + BankData::parameterBlockSize;
}

void BankParameter::resetToDefaults()
{
    bank.resetParameters();
}

BankData::BankData()
{
    // Child order must match ChildPosition, because the typed getters cast the child at each
    // position to its type.
    addChild (std::make_unique<BankParameter> (*this));
    addChild (std::make_unique<SampleSet>());
    addChild (std::make_unique<SequenceSet>());
    addChild (std::make_unique<EffectData>());
}

// Delegating builds the four children first, so copyFrom has sets to copy into.
BankData::BankData (const BankData& other)
    : BankData()
{
    copyFrom (other);
}

void BankData::setName (const juce::String& newName)
{
    NameField::assign (name, newName);
}

void BankData::setTempo (int tenthsOfBpm)
{
    // Out-of-range tempos are clamped: 150 becomes 200, and 3500 becomes 3000.
    tempo = juce::jlimit (minimumTempo, maximumTempo, tenthsOfBpm);
}

void BankData::resetParameters()
{
    name = defaultName;
    tempo = defaultTempo;
    audioInThruFx = true;
}

void BankData::buildParameterBlock (uint8_t* block) const
{
    // Fills the reserved bytes with 0xFF; byte 11 is then overwritten whole, so its bits other
    // than bit 7 are written as 0.
    std::memset (block, 0xFF, parameterBlockSize);
    NameField::write (name, block);
    // Tempo 1200 is 0x04B0, written as 0xB0 then 0x04.
    ByteFields::putLittleEndian16 (block + tempoOffset, tempo);
    block[switchOffset] = audioInThruFx ? audioInThruFxBit : 0x00;
}

void BankData::parseParameterBlock (const uint8_t* block)
{
    // Goes through the setters, so a tempo from a file outside 200 to 3000 is clamped.
    setName (NameField::read (block));
    setTempo (ByteFields::getLittleEndian16 (block + tempoOffset));
    audioInThruFx = (block[switchOffset] & audioInThruFxBit) != 0;
}

juce::int64 BankData::getFreeSampleMemory() const
{
    return BankMemory::sampleMemorySize - getSampleSet().getMemoryUsed();
}

juce::int64 BankData::getFreePatternMemory() const
{
    return BankMemory::patternMemorySize - getSequenceSet().getMemoryUsed();
}

juce::int64 BankData::getFreeSampleMemoryReplacing (int index, juce::int64 bytes) const
{
    // Adds back what the item uses now: with 1000 free, 400 used by the item and 1500 incoming,
    // the result is -100, which is over budget.
    return getFreeSampleMemory() + getSample (index).getMemorySize() - bytes;
}

juce::int64 BankData::getFreePatternMemoryReplacing (int index, juce::int64 bytes) const
{
    return getFreePatternMemory() + getPattern (index)->getMemoryUsed() - bytes;
}

bool BankData::fitsInMemory() const
{
    return getFreeSampleMemory() >= 0 && getFreePatternMemory() >= 0;
}

void BankData::copyFrom (const BankData& other)
{
    getSampleSet().copyFrom (other.getSampleSet());
    copyAllButSamplesFrom (other);
}

void BankData::takeFrom (BankData&& other)
{
    getSampleSet().takeFrom (std::move (other.getSampleSet()));
    copyAllButSamplesFrom (other);
}

void BankData::copyAllButSamplesFrom (const BankData& other)
{
    name = other.name;
    tempo = other.tempo;
    audioInThruFx = other.audioInThruFx;
    getEffect().setImage (other.getEffect().getImage());
    getSequenceSet().copyFrom (other.getSequenceSet());
}
