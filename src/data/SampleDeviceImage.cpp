/*
 * Translates between SampleData and the device's header and parameter block, whose multi-byte
 * fields are little-endian. The build functions write them; takeHeader, parametersOfBlock and
 * parseParameterBlock read them back through clamping. takeHeader must run before
 * parseParameterBlock: it sizes the audio, which bounds start and end, and it sets the original
 * BPM that parseParameterBlock passes through unchanged. PCM moves in whole frames through
 * SamplePcmCodec.
 */
#include "data/SampleDeviceImage.h"

#include "data/ByteFields.h"
#include "data/NameField.h"
#include "data/SampleData.h"
#include "data/SamplePcmCodec.h"

#include <cstring>

namespace
{
// Indexed by the rate code in header byte 6; any rate not listed is written as code 0.
constexpr int sampleRates[4] = { 48000, 24000, 12000, 6000 };

constexpr int sourceNameOffset = 32;
constexpr int sourceNameBytes = 32;

// The source name field is UTF-8 up to its first zero byte. Bytes that are
// not UTF-8 (a name in an 8-bit code page, or a damaged field) are taken as
// one character each, so that the name is always text we can write back.
juce::String readSourceName (const uint8_t* field)
{
    const auto* text = reinterpret_cast<const char*> (field);
    const int length = (int) strnlen (text, sourceNameBytes);

    juce::String name;

    if (juce::CharPointer_UTF8::isValidString (text, length))
    {
        // Decoded character by character, so that overlong forms are
        // written back in their short form.
        char terminated[sourceNameBytes + 1] = {};
        // The name ends at the first zero or after 32 bytes; a zeroed buffer one byte longer gives
        // the decoder a terminator even when all 32 bytes are used.
        std::memcpy (terminated, text, (size_t) length);

        for (juce::CharPointer_UTF8 p (terminated); ! p.isEmpty();)
            name += juce::String::charToString (p.getAndAdvance());
    }
    else
    {
        // Each byte becomes the character of the same value, so a lone 0xE9 reads as U+00E9.
        for (int i = 0; i < length; ++i)
            name += juce::String::charToString ((juce::juce_wchar) field[i]);
    }

    return name;
}
}

void SampleDeviceImage::buildParameterBlock (const SampleData& sample, uint8_t* block)
{
    const auto parameter = [&sample] (int index) { return sample.getParameter (index); };

    // Bytes that no step below writes keep this 0xFF fill.
    std::memset (block, 0xFF, parameterBlockSize);
    NameField::write (sample.getName(), block);

    // Bit 7 is loop, bits 5 and 6 BPM sync (0 to 2), bit 4 reverse and bit 3 Fx SW; bits 0 to 2
    // are written as 0.
    block[8] = (uint8_t) ((parameter (SampleData::loop) << 7) | (parameter (SampleData::bpmSync) << 5)
                          | (parameter (SampleData::reverse) << 4) | (parameter (SampleData::fxSw) << 3));
    ByteFields::putLittleEndian32 (block + 12, parameter (SampleData::start));
    ByteFields::putLittleEndian32 (block + 16, parameter (SampleData::end));
    block[20] = (uint8_t) parameter (SampleData::decay);
    block[21] = (uint8_t) parameter (SampleData::release);
    block[23] = (uint8_t) parameter (SampleData::level);
    block[24] = (uint8_t) parameter (SampleData::pan);
    // Signed values are stored offset by 64: semitone -24 to 24 becomes 40 to 88, and VeloInt -63
    // to 63 becomes 1 to 127.
    block[25] = (uint8_t) (parameter (SampleData::semitone) + 64);
    block[26] = (uint8_t) parameter (SampleData::tune);
    block[27] = (uint8_t) (parameter (SampleData::veloInt) + 64);

    // The source name must fit in 32 bytes with its terminating zero.
    auto source = sample.getSourceFileName();
    // Drops two characters at a time: 15 three-byte characters (45 bytes) shrink to 13, 11, then
    // 9, whose 27 bytes plus the zero fit.
    while (source.isNotEmpty() && source.getNumBytesAsUTF8() + 1 > (size_t) sourceNameBytes)
        source = source.dropLastCharacters (2);

    std::memset (block + sourceNameOffset, 0, sourceNameBytes);
    std::memcpy (block + sourceNameOffset, source.toRawUTF8(), source.getNumBytesAsUTF8());
}

void SampleDeviceImage::parseParameterBlock (SampleData& sample, const uint8_t* block)
{
    sample.setName (NameField::read (block));

    const auto values = parametersOfBlock (block, sample.getNumFrames(), sample.getParameter (SampleData::originalBpm));

    for (int i = 0; i < SampleData::numParameters; ++i)
        sample.setParameter (i, values[(size_t) i]);

    // A source field still holding the 0xFF fill reads as no source name.
    if (block[sourceNameOffset] == 0xFF)
        sample.setSourceFileName ({});
    else
        sample.setSourceFileName (readSourceName (block + sourceNameOffset));
}

SampleData::Parameters SampleDeviceImage::parametersOfBlock (const uint8_t* block, int frames, int originalBpm)
{
    SampleData::Parameters values {};
    // Each value is clamped for its parameter, with frames bounding start and end.
    const auto set = [&] (int index, int value) { values[(size_t) index] = SampleData::clampParameter (index, value, frames); };

    const int flags = block[8];
    set (SampleData::loop, (flags >> 7) & 1);
    set (SampleData::bpmSync, (flags >> 5) & 3);
    set (SampleData::reverse, (flags >> 4) & 1);
    set (SampleData::fxSw, (flags >> 3) & 1);
    set (SampleData::start, ByteFields::getLittleEndian32 (block + 12));
    set (SampleData::end, ByteFields::getLittleEndian32 (block + 16));
    set (SampleData::decay, block[20]);
    set (SampleData::release, block[21]);
    set (SampleData::level, block[23]);
    set (SampleData::pan, block[24]);
    set (SampleData::semitone, block[25] - 64);
    set (SampleData::tune, block[26]);
    // 0xFF, the block's fill value, reads as 0 rather than 191.
    set (SampleData::veloInt, block[27] == 0xFF ? 0 : block[27] - 64);
    set (SampleData::originalBpm, originalBpm);
    return values;
}

int SampleDeviceImage::rateCodeForSampleRate (double rate)
{
    for (int code = 0; code < 4; ++code)
        if (rate == sampleRates[code])
            return code;

    return 0;
}

void SampleDeviceImage::buildHeader (const SampleData& sample, uint8_t* header)
{
    ByteFields::putLittleEndian32 (header, sample.getPcmByteCount());
    ByteFields::putLittleEndian16 (header + 4, sample.getParameter (SampleData::originalBpm));
    // Bit 0 marks stereo, bits 2 and 3 hold the rate code, and bit 5 is set when the header flag
    // is off.
    header[6] = (uint8_t) ((sample.getNumChannels() == 2 ? 1 : 0)
                           | (rateCodeForSampleRate (sample.getSampleRate()) << 2)
                           | (sample.getHeaderFlag() ? 0 : 0x20));
    header[7] = 0xFF;
}

int32_t SampleDeviceImage::pcmByteCountOfHeader (const uint8_t* header)
{
    return ByteFields::getLittleEndian32 (header);
}

double SampleDeviceImage::sampleRateOfHeader (const uint8_t* header)
{
    const int code = (header[6] >> 2) & 7;
    // Codes 4 to 7 fit the three-bit read but have no rate, so they are read as 48 kHz.
    return code >= 1 && code <= 3 ? sampleRates[code] : sampleRates[0];
}

int SampleDeviceImage::channelsOfHeader (const uint8_t* header)
{
    return (header[6] & 1) + 1;
}

int SampleDeviceImage::encodePcm (const SampleData& sample, uint8_t* dest, int capacity, int firstFrame)
{
    const int frameBytes = sample.getNumChannels() * 2;
    // Takes the frames that fit the capacity, no more than remain from firstFrame and never
    // negative: stereo with 1 MiB and 37856 frames left gives 151424 bytes.
    const int frames = juce::jlimit (0, std::max (0, sample.getNumFrames() - firstFrame), capacity / std::max (1, frameBytes));

    SamplePcmCodec::encode (sample.getAudio(), firstFrame, frames, dest);
    return frames * frameBytes;
}

void SampleDeviceImage::decodeHeaderAndPcm (SampleData& sample, const uint8_t* header, const uint8_t* pcm,
                                            juce::int64 pcmBytesAvailable, bool reclampParameters)
{
    const int frames = takeHeader (sample, header, pcmBytesAvailable);
    SamplePcmCodec::decode (pcm, sample.getAudio(), 0, frames);
    // The audio was sized from the header's count; frames the data did not cover are silenced.
    sample.silenceFramesFrom (frames);

    // Setting each parameter to its own value reclamps it to the new length, such as an end that
    // lies past frames - 2.
    if (reclampParameters)
        for (int i = 0; i < SampleData::numParameters; ++i)
            sample.setParameter (i, sample.getParameter (i));
}

int SampleDeviceImage::takeHeader (SampleData& sample, const uint8_t* header, juce::int64 pcmBytesAvailable)
{
    sample.setParameter (SampleData::originalBpm, ByteFields::getLittleEndianU16 (header + 4));
    sample.setHeaderFlag ((header[6] & 0x20) == 0);

    // No bank of the device holds more audio than its sample memory: a
    // larger count with fewer bytes at hand comes from a damaged header and
    // must not size the audio.
    const juce::int64 claimedBytes = std::max (0, pcmByteCountOfHeader (header));
    // A claimed count is trusted only up to the larger of the bytes at hand and one bank's memory:
    // 100000000 claimed with 1000 at hand is cut to 0xEA0000.
    const juce::int64 trustedBytes = std::min (claimedBytes, std::max<juce::int64> (pcmBytesAvailable, SampleData::deviceSampleMemory));

    const int channels = channelsOfHeader (header);
    const int frames = (int) (trustedBytes / channels / 2);
    sample.resizeToOverwrite (channels, frames, sampleRateOfHeader (header));

    // Returns the frames that the available bytes fill, which the caller decodes: in the case
    // above, stereo, 250 of 3833856 sized frames.
    return (int) std::min<juce::int64> (frames, std::max<juce::int64> (0, pcmBytesAvailable) / (channels * 2));
}
