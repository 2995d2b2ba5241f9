/*
 * Writes a sample as a 16-bit PCM WAV with a header of fixed layout: RIFF, fmt, smpl with one loop
 * from the start to the end parameter, cue with those two points, then data. buildHeader fills the
 * header through ChunkBytes, and write streams it followed by PCM blocks from SamplePcmCodec,
 * reporting each block's bytes to a callback. readAsWritten walks the chunks, requires fmt to
 * match the expected channels, rate and 16 bits, and requires data to have exactly the expected
 * size. Both sides store one frame fewer than the sample holds: framesOf on writing, frames - 1 on
 * reading.
 */
#include "archive/WaveFile.h"

#include "data/ByteFields.h"
#include "data/SampleData.h"
#include "data/SamplePcmCodec.h"

#include <cstring>

namespace WaveFile
{
namespace
{
constexpr int formatChunkSize = 16;
constexpr int samplerChunkSize = 60;
constexpr int cueChunkSize = 52;
constexpr int cuePointSize = 24;
constexpr int pcmFormat = 1;
constexpr int bitsPerSample = 16;
// PCM goes out in blocks of up to this size, as the sample file writes it,
// and comes in in blocks small enough to stay in the processor's cache.
constexpr int blockBytes = 1024 * 1024;
constexpr int readBlockBytes = 64 * 1024;

// Writes the fields of a chunk one after the other.
class ChunkBytes
{
public:
    explicit ChunkBytes (uint8_t* start) : p (start) {}

    ChunkBytes& id (const char* fourCharacters)
    {
        std::memcpy (p, fourCharacters, 4);
        p += 4;
        return *this;
    }

    // The value passes through uint32_t, so only its low 32 bits are written.
    ChunkBytes& u32 (int64_t value)
    {
        ByteFields::putLittleEndian32 (p, (int32_t) (uint32_t) value);
        p += 4;
        return *this;
    }

    ChunkBytes& u16 (int value)
    {
        ByteFields::putLittleEndian16 (p, value);
        p += 2;
        return *this;
    }

private:
    uint8_t* p;
};
}

int framesOf (const SampleData& sample)
{
    // A sample of 0 or 1 frames writes no PCM at all.
    return std::max (0, sample.getNumFrames() - 1);
}

juce::MemoryBlock buildHeader (const SampleData& sample, double sampleRate, int unityNote)
{
    const int channels = sample.getNumChannels();
    const int rate = juce::roundToInt (sampleRate);
    // For example, 1000 stereo frames store 999 × 2 channels × 2 bytes = 3996 bytes. The RIFF size
    // counts everything after its own 8 bytes of id and size.
    const int64_t dataBytes = (int64_t) framesOf (sample) * channels * 2;
    const int start = sample.getParameter (SampleData::start);
    const int end = sample.getParameter (SampleData::end);

    juce::MemoryBlock header ((size_t) headerSize);
    // The fmt byte rate is rate × channels × 2, and the block align is channels × 2. The smpl
    // entries follow the RIFF sampler layout: the sample period in nanoseconds (44100 Hz gives
    // 22676), the unity note, and one loop over start to end. Each cue point is 24 bytes, pointing
    // into "data" at start or end.
    ChunkBytes (static_cast<uint8_t*> (header.getData()))
        .id ("RIFF").u32 (headerSize - 8 + dataBytes).id ("WAVE")
        .id ("fmt ").u32 (formatChunkSize)
            .u16 (pcmFormat).u16 (channels).u32 (rate).u32 (rate * channels * 2).u16 (channels * 2).u16 (bitsPerSample)
        .id ("smpl").u32 (samplerChunkSize)
            .u32 (0).u32 (0).u32 (juce::roundToInt (1.0e9 / rate)).u32 (unityNote).u32 (0).u32 (0).u32 (0)
            .u32 (1).u32 (0)
            .u32 (0).u32 (0).u32 (start).u32 (end).u32 (0).u32 (0)
        .id ("cue ").u32 (cueChunkSize)
            .u32 (2)
            .u32 (1).u32 (start).id ("data").u32 (0).u32 (0).u32 (start)
            .u32 (2).u32 (end).id ("data").u32 (0).u32 (0).u32 (end)
        .id ("data").u32 (dataBytes);

    // 12 + 8 + 16 + 8 + 60 + 8 + 52 + 8 = 172, so headerSize must be 172 for the data to follow
    // the header directly.
    static_assert (12 + 8 + formatChunkSize + 8 + samplerChunkSize + 8 + cueChunkSize + 8 == headerSize);
    static_assert (cueChunkSize == 4 + 2 * cuePointSize);
    return header;
}

bool write (const SampleData& sample, double sampleRate, int unityNote, juce::OutputStream& out,
            const std::function<void (int)>& written)
{
    const auto header = buildHeader (sample, sampleRate, unityNote);

    if (! out.write (header.getData(), header.getSize()))
        return false;

    const int frameBytes = sample.getNumChannels() * 2;
    const int frames = framesOf (sample);
    // Stereo gives 1048576 / 4 = 262144 frames per block, but a 1000-frame sample uses one block
    // of 1000 frames. The block holds at least one frame, so the buffer is never empty.
    const int framesPerBlock = std::min (blockBytes / frameBytes, std::max (frames, 1));
    juce::HeapBlock<uint8_t> block ((size_t) (framesPerBlock * frameBytes));

    for (int frame = 0; frame < frames; frame += framesPerBlock)
    {
        const int count = std::min (framesPerBlock, frames - frame);
        SamplePcmCodec::encode (sample.getAudio(), frame, count, block.get(), SamplePcmCodec::ByteOrder::littleEndian);
        const int bytes = count * frameBytes;

        if (! out.write (block.get(), (size_t) bytes))
            return false;

        // Called once per PCM block with that block's bytes; the header is not reported.
        if (written)
            written (bytes);
    }

    return true;
}

namespace
{
bool hasId (const uint8_t* bytes, const char* id)
{
    return std::memcmp (bytes, id, 4) == 0;
}

bool readPcm (juce::InputStream& in, int channels, int frames, SampleData& sample)
{
    const int frameBytes = channels * 2;
    // With 64 KiB per block, stereo reads 16384 frames at a time, or fewer for a short sample.
    const int framesPerBlock = std::max (1, std::min (readBlockBytes / frameBytes, frames));
    juce::HeapBlock<uint8_t> block ((size_t) (framesPerBlock * frameBytes));

    for (int frame = 0; frame < frames; frame += framesPerBlock)
    {
        const int count = std::min (framesPerBlock, frames - frame);

        // A short read fails the whole file rather than leaving part of the audio undecoded.
        if (in.read (block.get(), count * frameBytes) != count * frameBytes)
            return false;

        SamplePcmCodec::decode (block.get(), sample.getAudio(), frame, count, SamplePcmCodec::ByteOrder::littleEndian);
    }

    return true;
}
}

bool readAsWritten (const juce::File& file, int channels, int sampleRate, int frames, SampleData& sample)
{
    juce::FileInputStream in (file);
    uint8_t header[12];

    // At least one frame is needed, since the file stores frames - 1.
    if (frames < 1 || ! in.openedOk() || in.read (header, 12) != 12 || ! hasId (header, "RIFF") || ! hasId (header + 8, "WAVE"))
        return false;

    const int64_t dataBytes = (int64_t) (frames - 1) * channels * 2;
    bool formatFits = false;

    for (uint8_t chunk[8]; in.read (chunk, 8) == 8;)
    {
        // The size is read as unsigned 32 bits and widened, so sizes above 2 GB stay positive.
        const auto size = (int64_t) (uint32_t) ByteFields::getLittleEndian32 (chunk + 4);

        if (hasId (chunk, "fmt "))
        {
            uint8_t format[formatChunkSize];

            if (size < formatChunkSize || in.read (format, formatChunkSize) != formatChunkSize)
                return false;

            // The offsets are the format tag, channels, sample rate, block align and bits; the
            // byte rate at offset 8 is not checked.
            formatFits = ByteFields::getLittleEndianU16 (format) == pcmFormat
                      && ByteFields::getLittleEndianU16 (format + 2) == channels
                      && ByteFields::getLittleEndian32 (format + 4) == sampleRate
                      && ByteFields::getLittleEndianU16 (format + 12) == channels * 2
                      && ByteFields::getLittleEndianU16 (format + 14) == bitsPerSample;

            // Skips the rest of a longer fmt chunk plus the pad byte that follows a chunk of odd
            // size.
            in.skipNextBytes (size - formatChunkSize + (size & 1));
        }
        else if (hasId (chunk, "data"))
        {
            // The data chunk counts only after a matching fmt chunk. Its size must be exactly the
            // expected byte count and no more than the stream still holds.
            if (! formatFits || size != dataBytes || size > in.getNumBytesRemaining())
                return false;

            sample.resizeToOverwrite (channels, frames, sampleRate);
            return readPcm (in, channels, frames - 1, sample);
        }
        else
        {
            in.skipNextBytes (size + (size & 1));
        }
    }

    // Reached when the file has no data chunk.
    return false;
}
}
