/*
 * Tests for BankData: its 64-byte parameter block, its chunk layout and round trip, its sample and
 * pattern memory accounting, and copying, resetting and moving banks. The helpers build expected
 * bytes by hand: chunkHeader lays out a 32-byte header, chunkOf serialises any node, and readInto
 * parses bytes and requires all of them to be consumed. customise changes every part of a bank,
 * and expectCustomised checks those changes in the form the bank keeps them, such as upper-case
 * names, so that any copy, read or move can be checked with the same pair.
 */
#include "TestSupport.h"

#include "app/Exception.h"
#include "data/BankData.h"
#include "data/Chunk.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
ByteBuilder chunkHeader (const std::string& id, int payloadSize, int childCount, int childSize)
{
    ByteBuilder b;
    // 8 id bytes + 2 + 4 + three 16-bit fields + 4 + 4 + 4 fill bytes = 32, the header size
    // written in its own second field.
    b.text (id).le16 (32).le32 (payloadSize).le16 (0).le16 (3).le16 (0)
     .le32 (childCount).le32 (childSize).fill (0xFF, 4);
    return b;
}

Bytes parameterBlock (const BankData& bank)
{
    Bytes block (BankData::parameterBlockSize);
    bank.buildParameterBlock (block.data());
    return block;
}

template <typename Node>
Bytes chunkOf (Node& node)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (node.writeTo (out));
    return bytesOf (out);
}

void readInto (Data& node, const Bytes& bytes)
{
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    node.readFrom (in);
    // The reader must stop exactly at the end of the chunk; stopping short or reading past it
    // fails here.
    EXPECT_EQ (in.getPosition(), (juce::int64) bytes.size());
}

// A bank that differs from the defaults in every part.
void customise (BankData& bank)
{
    bank.setName ("drums");
    bank.setTempo (1405);
    bank.setAudioInThruFx (false);
    auto& kick = bank.getSample (3);
    kick.setName ("kick");
    kick.resize (1, 100, 24000.0, false);
    kick.getAudio().setSample (0, 10, 0.5f);
    bank.getSampleSet().setCurrentSampleIndex (3);
    bank.getPattern (7)->setName ("groove");
    bank.getPattern (7)->setSize (1500);
    bank.getEffect().setByte (EffectData::typeByte, 12);
}

void expectCustomised (const BankData& bank)
{
    // Names set in lower case come back upper-case.
    EXPECT_EQ (bank.getName(), "DRUMS");
    EXPECT_EQ (bank.getTempo(), 1405);
    EXPECT_FALSE (bank.getAudioInThruFx());
    EXPECT_EQ (bank.getSample (3).getName(), "KICK");
    EXPECT_EQ (bank.getSample (3).getNumFrames(), 100);
    EXPECT_EQ (bank.getSample (3).getSampleRate(), 24000.0);
    // Audio is compared within 1e-4 rather than exactly.
    EXPECT_NEAR (bank.getSample (3).getAudio().getSample (0, 10), 0.5f, 1.0e-4f);
    EXPECT_EQ (bank.getPattern (7)->getName(), "GROOVE");
    EXPECT_EQ (bank.getPattern (7)->getSize(), 1500);
    EXPECT_EQ (bank.getEffect().getType(), 12);
}
}

TEST (BankParameterBlock, NewBankIsInitBankAt120BpmWithTheSwitchOn)
{
    BankData bank;
    // 8 name bytes, tempo 1200 as little-endian 0x04B0 (bytes B0 04), 0xFF, 0x80 for the switch
    // on, then 52 bytes of 0xFF: 64 in all.
    const auto expected = ByteBuilder().text ("INITBANK").add ({ 0xB0, 0x04, 0xFF, 0x80 }).fill (0xFF, 52).bytes;
    EXPECT_EQ (parameterBlock (bank), expected);
}

TEST (BankParameterBlock, NamesAreUpperCasePaddedAndReadBackWithoutPadding)
{
    BankData bank;
    bank.setName ("ab");
    bank.setAudioInThruFx (false);
    bank.setTempo (200);
    EXPECT_EQ (bank.getName(), "AB");
    // The name is padded with spaces to 8 bytes; tempo 200 is little-endian, and the switch off is
    // 0x00.
    EXPECT_EQ (parameterBlock (bank),
               ByteBuilder().text ("AB      ").le16 (200).add ({ 0xFF, 0x00 }).fill (0xFF, 52).bytes);

    const auto block = ByteBuilder().text ("XY      ").le16 (3000).add ({ 0xFF, 0x80 }).fill (0xFF, 52).bytes;
    bank.parseParameterBlock (block.data());
    EXPECT_EQ (bank.getName(), "XY");
    EXPECT_EQ (bank.getTempo(), 3000);
    EXPECT_TRUE (bank.getAudioInThruFx());

    // A name with a non-ASCII character leaves the previous name in place; a name longer than 8
    // characters keeps its first 8.
    bank.setName (juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
    EXPECT_EQ (bank.getName(), "XY");
    bank.setName ("longername");
    EXPECT_EQ (bank.getName(), "LONGERNA");
}

TEST (BankParameterBlock, TempoIsKeptInItsRange)
{
    BankData bank;
    // Tempo is clamped to 200 through 3000.
    bank.setTempo (10);
    EXPECT_EQ (bank.getTempo(), 200);
    bank.setTempo (5000);
    EXPECT_EQ (bank.getTempo(), 3000);
}

TEST (BankParameterChunk, IsNinetySixBytesAndAShortBlockIsRefused)
{
    BankData bank;
    // 32 header bytes + 64 payload bytes = 96.
    auto expected = chunkHeader ("3872BnkP", 64, 1, 64);
    expected.text ("INITBANK").add ({ 0xB0, 0x04, 0xFF, 0x80 }).fill (0xFF, 52);
    EXPECT_EQ (bank.getParameterChild().getChunkSize(), 96);
    EXPECT_EQ (chunkOf (bank.getParameterChild()), expected.bytes);

    // A payload of 8 bytes is too short, so readFrom throws, and the name set before is still
    // there.
    auto shortChunk = chunkHeader ("3872BnkP", 8, 1, 8);
    shortChunk.text ("SHORTONE");
    bank.setName ("kept");
    juce::MemoryInputStream in (shortChunk.bytes.data(), shortChunk.bytes.size(), false);
    EXPECT_THROW (bank.getParameterChild().readFrom (in), Exception);
    EXPECT_EQ (bank.getName(), "KEPT");
}

TEST (BankMemory, SamplesUseWhole32KiBlocks)
{
    BankData bank;
    // 15335424 = 468 blocks of 32768 bytes, which is 36 samples × 13 blocks.
    EXPECT_EQ (bank.getFreeSampleMemory(), 15335424);

    // 16384 mono frames take 32768 bytes, exactly one block; one frame more needs a second block.
    bank.getSample (0).resize (1, 16384, 48000.0, false);
    EXPECT_EQ (bank.getFreeSampleMemory(), 15335424 - 32768);
    bank.getSample (0).resize (1, 16385, 48000.0, false);
    EXPECT_EQ (bank.getFreeSampleMemory(), 15335424 - 65536);
    EXPECT_TRUE (bank.fitsInMemory());

    // 36 stereo samples of 13 blocks each fill the memory exactly.
    for (int i = 0; i < SampleSet::numSamples; ++i)
        bank.getSample (i).resize (2, 13 * 32768 / 4, 48000.0, false);
    EXPECT_EQ (bank.getFreeSampleMemory(), 0);
    EXPECT_TRUE (bank.fitsInMemory());

    // One more frame needs a 14th block, leaving -32768.
    bank.getSample (35).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);
    EXPECT_EQ (bank.getFreeSampleMemory(), -32768);
    EXPECT_FALSE (bank.fitsInMemory());
}

TEST (BankMemory, PatternsUseOnePageMoreThanTheyFill)
{
    BankData bank;
    // 393216 = 192 pages of 2048; each initial pattern of 1308 bytes takes one page.
    EXPECT_EQ (bank.getFreePatternMemory(), 393216 - 16 * 2048);   // 16 initial patterns of 1308 bytes

    for (int i = 0; i < SequenceSet::numPatterns; ++i)
        bank.getPattern (i)->setSize (0);
    EXPECT_EQ (bank.getFreePatternMemory(), 393216);

    bank.getPattern (0)->setSize (1308);
    EXPECT_EQ (bank.getFreePatternMemory(), 393216 - 2048);
    // 2048 bytes fill a page exactly, but two pages are counted; size 0 takes none.
    bank.getPattern (0)->setSize (2048);
    EXPECT_EQ (bank.getFreePatternMemory(), 393216 - 4096);

    for (int i = 0; i < SequenceSet::numPatterns; ++i)
        bank.getPattern (i)->setSize (12 * 2048);
    EXPECT_EQ (bank.getFreePatternMemory(), -16 * 2048);
    EXPECT_FALSE (bank.fitsInMemory());
}

TEST (BankChunk, DefaultBankHeaderAndSize)
{
    BankData bank;
    // Parameters 96, samples 32 + 36 × 128, patterns 32 + 16 × (32 + 1308 + 4), effect 96.
    const int payload = 96 + (32 + 36 * 128) + (32 + 16 * 1344) + 96;
    EXPECT_EQ (bank.getChunkSize(), 32 + payload);

    const auto bytes = chunkOf (bank);
    ASSERT_EQ ((int) bytes.size(), 32 + payload);

    // A bank chunk has 4 children of differing sizes, hence child size 0; the sample set has 36
    // children of 128 bytes each.
    auto expectedStart = chunkHeader ("3872BnkD", payload, 4, 0);
    auto parameters = chunkHeader ("3872BnkP", 64, 1, 64);
    parameters.text ("INITBANK").add ({ 0xB0, 0x04, 0xFF, 0x80 }).fill (0xFF, 52);
    expectedStart.bytes.insert (expectedStart.bytes.end(), parameters.bytes.begin(), parameters.bytes.end());
    const auto samplesHeader = chunkHeader ("3872SmpS", 36 * 128, 36, 128).bytes;
    expectedStart.bytes.insert (expectedStart.bytes.end(), samplesHeader.begin(), samplesHeader.end());

    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + (long) expectedStart.bytes.size()), expectedStart.bytes);

    const auto effectHeader = chunkHeader ("3872MfxD", 64, 1, 64).bytes;
    // The effect chunk is the last 96 bytes of the bank, and its header is the first 32 of those.
    EXPECT_EQ (Bytes (bytes.end() - 96, bytes.end() - 64), effectHeader);
}

TEST (BankChunk, RoundTripKeepsEveryPart)
{
    BankData bank;
    customise (bank);

    BankData back;
    readInto (back, chunkOf (bank));
    expectCustomised (back);
    // Writing the bank read back gives the same bytes as the original.
    EXPECT_EQ (chunkOf (back), chunkOf (bank));
}

TEST (BankChunk, ChildrenInAnotherOrderStillFillEveryChild)
{
    BankData source;
    customise (source);

    const auto parameters = chunkOf (source.getParameterChild());
    const auto samples = chunkOf (source.getSampleSet());
    const auto patterns = chunkOf (source.getSequenceSet());
    const auto effect = chunkOf (source.getEffect());

    auto b = chunkHeader ("3872BnkD", (int) (parameters.size() + samples.size() + patterns.size() + effect.size()), 4, 0);
    // Effect, patterns, parameters and samples are written out of their usual order, so the reader
    // must match children by id, not by position.
    for (auto* part : { &effect, &patterns, &parameters, &samples })
        b.bytes.insert (b.bytes.end(), part->begin(), part->end());

    BankData back;
    readInto (back, b.bytes);
    expectCustomised (back);
}

TEST (BankChunk, AFileOfAnotherKindIsUnsupported)
{
    SampleData sample;
    // A sample chunk given to a bank is refused with Error_FileUnsupportedChunk.
    const auto bytes = chunkOf (sample);
    BankData bank;
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);

    try
    {
        bank.readFrom (in);
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_FileUnsupportedChunk");
    }
}

TEST (BankCopy, CopiesEveryPartAndSharesAudioAlreadyEqual)
{
    ScopedBufferIds ids;
    BankData bank;
    customise (bank);

    BankData copy (bank);
    expectCustomised (copy);
    EXPECT_EQ (copy.getSampleSet().getCurrentSampleIndex(), 3);

    // copyFrom over audio that is already equal keeps the copy's buffer id.
    const int copiedId = copy.getSample (3).getBufferId();
    copy.getSample (3).setName ("other");
    copy.copyFrom (bank);
    EXPECT_EQ (copy.getSample (3).getName(), "KICK");
    EXPECT_EQ (copy.getSample (3).getBufferId(), copiedId);

    copy.resetToDefaults();
    // Defaults are INITBANK, tempo 1200, the switch on, and empty samples.
    EXPECT_EQ (copy.getName(), "INITBANK");
    EXPECT_EQ (copy.getTempo(), 1200);
    EXPECT_TRUE (copy.getAudioInThruFx());
    EXPECT_EQ (copy.getSample (3).getNumFrames(), 0);
}

// Opening a bank file moves the audio of the bank read into the edit bank.
TEST (BankCopy, TakingMovesTheAudioAndCopiesEverythingElse)
{
    ScopedBufferIds ids;
    BankData read;
    customise (read);
    const int readId = read.getSample (3).getBufferId();
    // Kept so the test can check that the audio memory itself was handed over.
    const float* readAudio = read.getSample (3).getAudio().getReadPointer (0);

    BankData target;
    target.getSample (3).resize (2, 5000, 48000.0, false);
    // Target state that takeFrom must overwrite: sample 20 comes back with the default name
    // INITSMPL.
    target.getSample (20).setName ("gone");
    target.takeFrom (std::move (read));

    expectCustomised (target);
    EXPECT_EQ (target.getSampleSet().getCurrentSampleIndex(), 3);
    EXPECT_EQ (target.getSample (20).getName(), "INITSMPL");
    EXPECT_EQ (target.getSample (3).getBufferId(), readId);
    // The same memory pointer means the audio was moved; the source is left empty with a new
    // buffer id.
    EXPECT_EQ (target.getSample (3).getAudio().getReadPointer (0), readAudio) << "moved, not copied";
    EXPECT_EQ (read.getSample (3).getNumFrames(), 0);
    EXPECT_NE (read.getSample (3).getBufferId(), readId);
}

