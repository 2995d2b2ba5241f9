/*
 * Moves a bank's samples, patterns and settings between the device's data objects and the records
 * of a bank folder. The "of" functions copy out everything but the audio, and applyTo puts it back
 * into objects that already hold their audio or block. The guard frame, which is a sample's last
 * frame, is kept apart as encoded values.
 */
#include "archive/BankRecord.h"

#include "data/ByteFields.h"
#include "data/SequenceBlockLayout.h"
#include "data/SampleDeviceImage.h"
#include "data/SamplePcmCodec.h"

SampleRecord SampleRecord::of (const SampleData& sample, const juce::String& file)
{
    SampleRecord record;
    record.name = sample.getName();
    record.sourceFileName = sample.getSourceFileName();
    record.file = file;
    record.headerFlag = sample.getHeaderFlag();

    // The rate that a bank file keeps for it.
    uint8_t header[SampleDeviceImage::headerSize];
    // The rate is read back from a device header built for the sample, so the record holds the
    // rate the device keeps rather than the audio's own rate, rounded to a whole number.
    SampleDeviceImage::buildHeader (sample, header);
    record.sampleRate = juce::roundToInt (SampleDeviceImage::sampleRateOfHeader (header));

    record.channels = sample.getNumChannels();
    record.frames = sample.getNumFrames();

    for (int i = 0; i < SampleData::numParameters; ++i)
        record.parameters[(size_t) i] = sample.getParameter (i);

    // Collects each channel's value in the last frame; if every value is zero the vector is
    // emptied, so a silent guard frame leaves no entry in bank.json.
    if (record.frames > 0)
    {
        bool silent = true;

        for (int c = 0; c < record.channels; ++c)
        {
            const int value = SamplePcmCodec::encodeValue (sample.getAudio().getSample (c, record.frames - 1));
            record.guardFrame.push_back (value);
            silent = silent && value == 0;
        }

        if (silent)
            record.guardFrame.clear();
    }

    return record;
}

void SampleRecord::applyTo (SampleData& sample, bool withPoints) const
{
    sample.setName (name);
    sample.setSourceFileName (sourceFileName);
    sample.setHeaderFlag (headerFlag);

    for (int i = 0; i < SampleData::numParameters; ++i)
        if (withPoints || (i != SampleData::start && i != SampleData::end))
            sample.setParameter (i, parameters[(size_t) i]);
}

bool SampleRecord::matches (const SampleData& sample) const
{
    // The audio's rate is rounded before the comparison, like the record's own rate.
    return sample.getNumFrames() == frames && sample.getNumChannels() == channels
        && juce::roundToInt (sample.getSampleRate()) == sampleRate;
}

void SampleRecord::putGuardFrame (SampleData& sample) const
{
    if (sample.getNumFrames() == 0)
        return;

    for (int c = 0; c < sample.getNumChannels(); ++c)
    {
        // A missing value counts as 0, the encoding of silence.
        const int value = c < (int) guardFrame.size() ? guardFrame[(size_t) c] : 0;
        sample.getAudio().setSample (c, sample.getNumFrames() - 1, SamplePcmCodec::decodeValue ((int16_t) value));
    }
}

PatternRecord PatternRecord::of (const SequenceData& pattern, const juce::String& file)
{
    PatternRecord record;
    record.name = pattern.getName();
    record.length = pattern.getLengthParameter();
    record.keyboardSample = pattern.getKeyboardSample();
    record.file = file;
    record.bytes = pattern.getBlock();
    return record;
}

void PatternRecord::applyTo (SequenceData& pattern) const
{
    // The block goes in first; the fields below are written only where they differ from what the
    // block now holds.
    pattern.setBlock (bytes.getData(), bytes.getSize());

    if (name != pattern.getName())
        pattern.setName (name);

    if (keyboardSample != pattern.getKeyboardSample())
        pattern.setKeyboardSample (keyboardSample);

    // The length goes straight into the block as a big-endian 16-bit number (300 becomes 0x01
    // 0x2C), and only where the block is big enough to hold that field.
    if (length != pattern.getLengthParameter() && pattern.getSize() >= SequenceData::initialPatternSize)
        ByteFields::putBigEndian16 (pattern.getBytes() + SequenceBlockLayout::lengthOffset, length);
}

void BankRecord::applyTo (BankData& bank) const
{
    bank.setName (name);
    bank.setTempo (tempo);
    bank.setAudioInThruFx (audioInThruFx);
    // Samples and patterns are not touched here.
    bank.getEffect().setImage (effect);
}
