#include "data/SampleChunk.h"

#include "app/Exception.h"
#include "data/ByteFields.h"
#include "data/Chunk.h"
#include "data/NameField.h"
#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"
#include "data/SamplePcmCodec.h"

#include <cstring>

namespace
{
// Level values of format versions 0 and 1, mapped to today's Level.
constexpr uint8_t oldLevelTable[128] = {
    0, 1, 2, 9, 14, 18, 22, 24, 27, 29, 31, 32, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 44, 45, 46,
    47, 47, 48, 49, 49, 50, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 59, 60, 61, 62, 63, 63, 64, 65,
    66, 66, 67, 68, 68, 69, 70, 70, 71, 71, 72, 73, 73, 74, 74, 75, 75, 76, 76, 77, 78, 78, 79, 79,
    79, 80, 80, 81, 81, 82, 82, 83, 83, 84, 84, 84, 85, 85, 86, 86, 86, 87, 87, 88, 88, 88, 89, 89,
    89, 90, 90, 90, 91, 91, 91, 92, 92, 92, 93, 93, 93, 94, 94, 94, 95, 95, 95, 96, 96, 96, 96, 97,
    97, 97, 98, 98, 98, 98, 101 };

// PCM is written in blocks of up to this size: the system keeps a file
// written in large pieces in large pages of its cache, which costs it about
// half of what writes of 64 KiB cost.
constexpr int pcmWriteBlockBytes = 1024 * 1024;
// PCM is read in blocks of this size: small enough to stay in the
// processor's cache until decoded, and to be reused from the heap rather
// than mapped afresh for every sample, whose new audio moves the heap's end.
constexpr int pcmReadBlockBytes = 64 * 1024;
constexpr int chunkFixedBytes = SampleDeviceImage::parameterBlockSize + SampleDeviceImage::headerSize + 8;

// The whole frames of one block, no more than the sample has: short samples
// take blocks of their own size, and samples without audio none (a bank
// file is mostly such samples).
int framesPerPcmBlock (int blockBytes, int frameBytes, int frames)
{
    return frameBytes > 0 ? std::min (blockBytes / frameBytes, frames) : 0;
}

int paddingAfterPcm (juce::int64 pcmBytes)
{
    return 16 - (int) (pcmBytes % 16);
}

void writeOrThrow (juce::OutputStream& stream, const void* data, size_t size, const char* key)
{
    if (! stream.write (data, size))
        throw Exception (key);
}

void writePcm (const SampleData& sample, juce::OutputStream& stream)
{
    const int frameBytes = sample.getNumChannels() * 2;
    const int framesPerBlock = framesPerPcmBlock (pcmWriteBlockBytes, frameBytes, sample.getNumFrames());

    if (framesPerBlock == 0)
        return;

    juce::HeapBlock<uint8_t> block ((size_t) (framesPerBlock * frameBytes));

    for (int frame = 0; frame < sample.getNumFrames(); frame += framesPerBlock)
    {
        const int bytes = SampleDeviceImage::encodePcm (sample, block.get(), framesPerBlock * frameBytes, frame);
        writeOrThrow (stream, block.get(), (size_t) bytes, "Error_FileFailedToWriteSampleData");
    }
}

void readPcm (SampleData& sample, juce::InputStream& stream, int frames)
{
    const int frameBytes = sample.getNumChannels() * 2;
    const int framesPerBlock = framesPerPcmBlock (pcmReadBlockBytes, frameBytes, frames);

    if (framesPerBlock == 0)
        return;

    juce::HeapBlock<uint8_t> block ((size_t) (framesPerBlock * frameBytes));

    for (int frame = 0; frame < frames; frame += framesPerBlock)
    {
        const int count = std::min (framesPerBlock, frames - frame);

        if (stream.read (block.get(), count * frameBytes) != count * frameBytes)
        {
            // The audio was sized to be written over: what was not is cleared.
            sample.silenceFramesFrom (frame);
            throw Exception ("Error_FileFailedToReadSampleData");
        }

        SamplePcmCodec::decode (block.get(), sample.getAudio(), frame, count);
    }
}

void upgradeParameterBlock (uint8_t* block, int formatVersion)
{
    if (formatVersion <= 0)
    {
        block[25] = 64;
        block[26] = 64;
    }
    if (formatVersion <= 1)
        block[23] = oldLevelTable[std::min<int> (block[23], 127)];
    if (formatVersion <= 2)
        block[27] = 64;
}

// A chunk read up to its PCM: the header, the parameter block (brought up
// to today's format), the sample header and the checked PCM count.
struct ChunkStart
{
    ChunkReader chunk;
    uint8_t block[SampleDeviceImage::parameterBlockSize] {};
    uint8_t header[SampleDeviceImage::headerSize] {};
    juce::int64 pcmBytes = 0;
};

ChunkStart readStart (juce::InputStream& stream)
{
    ChunkStart start;

    if (! start.chunk.readFrom (stream, SampleData::chunkId))
        throw Exception ("Error_FileFailedToReadSampleHeader");

    if (stream.read (start.block, sizeof (start.block)) != (int) sizeof (start.block)
        || stream.read (start.header, sizeof (start.header)) != (int) sizeof (start.header))
        throw Exception ("Error_FileFailedToReadSampleParameter");

    stream.skipNextBytes (8);

    // The PCM must lie inside the chunk and the stream: a count that points
    // past either can only come from a damaged file.
    start.pcmBytes = std::max (0, SampleDeviceImage::pcmByteCountOfHeader (start.header));

    if (start.pcmBytes > (juce::int64) start.chunk.payloadSize - chunkFixedBytes || start.pcmBytes > stream.getNumBytesRemaining())
        throw Exception ("Error_FileFailedToReadSampleData");

    upgradeParameterBlock (start.block, start.chunk.formatVersion);
    return start;
}
}

int SampleChunk::size (const SampleData& sample)
{
    const int n = sample.getPcmByteCount();
    return Chunk::headerSize + chunkFixedBytes + n + paddingAfterPcm (n);
}

void SampleChunk::write (const SampleData& sample, juce::OutputStream& stream)
{
    const int payloadSize = size (sample) - Chunk::headerSize;

    if (! ChunkWriter::forLeaf (SampleData::chunkId, payloadSize).writeTo (stream))
        throw Exception ("Error_FileFailedToWriteSampleHeader");

    uint8_t block[SampleDeviceImage::parameterBlockSize];
    SampleDeviceImage::buildParameterBlock (sample, block);
    writeOrThrow (stream, block, sizeof (block), "Error_FileFailedToWriteSampleParameter");

    uint8_t header[SampleDeviceImage::headerSize + 8];
    SampleDeviceImage::buildHeader (sample, header);
    std::memset (header + SampleDeviceImage::headerSize, 0xFF, 8);
    writeOrThrow (stream, header, sizeof (header), "Error_FileFailedToWriteSampleParameter");

    writePcm (sample, stream);

    uint8_t padding[16];
    std::memset (padding, 0xFF, sizeof (padding));
    writeOrThrow (stream, padding, (size_t) paddingAfterPcm (sample.getPcmByteCount()), "Error_FileFailedToWriteSampleData");
}

void SampleChunk::read (SampleData& sample, juce::InputStream& stream)
{
    const auto start = readStart (stream);
    readPcm (sample, stream, SampleDeviceImage::takeHeader (sample, start.header, start.pcmBytes));
    SampleDeviceImage::parseParameterBlock (sample, start.block);

    stream.setPosition (start.chunk.chunkEnd());
}

SampleChunk::Summary SampleChunk::summarise (juce::InputStream& stream, const PcmBlockHandler& pcmBlock)
{
    const auto start = readStart (stream);

    Summary summary;
    NameField::assign (summary.name, NameField::read (start.block));
    summary.channels = SampleDeviceImage::channelsOfHeader (start.header);
    summary.frames = (int) (start.pcmBytes / summary.channels / 2);
    summary.sampleRate = SampleDeviceImage::sampleRateOfHeader (start.header);
    summary.parameters = SampleDeviceImage::parametersOfBlock (start.block, summary.frames,
                                                               ByteFields::getLittleEndianU16 (start.header + 4));

    // Whole frames only, as the decoding takes them.
    const int pcmBytes = summary.frames * summary.channels * 2;
    const int blockBytes = std::min (pcmReadBlockBytes, std::max (pcmBytes, 1));
    juce::HeapBlock<uint8_t> block ((size_t) blockBytes);

    for (int done = 0; done < pcmBytes;)
    {
        const int count = std::min (blockBytes, pcmBytes - done);

        if (stream.read (block.get(), count) != count)
            throw Exception ("Error_FileFailedToReadSampleData");

        pcmBlock (block.get(), count);
        done += count;
    }

    stream.setPosition (start.chunk.chunkEnd());
    return summary;
}
