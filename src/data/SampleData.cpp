/*
 * Keeps each sample's parameters inside their ranges: every write goes through setParameter, which
 * clamps with the table below, except that start and end take their limit from the current frame
 * count. Copies therefore take the audio before the parameters. SampleSet owns 36 SampleData
 * children and sums their memory in 32768-byte granules; reading and writing files is handed to
 * SampleChunk.
 */
#include "data/SampleData.h"

#include "data/NameField.h"
#include "data/SampleChunk.h"

namespace
{
struct Range { int minimum, maximum, initial; };

// Ranges and defaults of the parameters; start and end depend on the length.
constexpr Range parameterRanges[SampleData::numParameters] = {
    { 0, 127, 64 },      // Pan
    { 0, 127, 101 },     // Level
    { -63, 63, 0 },      // VeloInt
    { -24, 24, 0 },      // Semitone
    { 0, 127, 64 },      // Tune
    { 0, 127, 127 },     // Decay
    { 0, 127, 20 },      // Release
    { 200, 3000, 1200 }, // original BPM, in tenths
    { 0, 0, 0 },         // start
    { 0, 0, 0 },         // end
    { 0, 2, 0 },         // BPM sync: off, time stretch, pitch shift
    { 0, 1, 1 },         // Loop
    { 0, 1, 0 },         // Reverse
    { 0, 1, 0 },         // Fx SW
};

constexpr int maxSourceNameLength = 15;   // longer names keep 13 characters and ".."
}

SampleData::SampleData()
{
    resetParameters();
}

SampleData::SampleData (const SampleData& other)
    : AudioBuffer (other), Data(),
      name (other.name), sourceFileName (other.sourceFileName),
      parameters (other.parameters), headerFlag (other.headerFlag)
{
}

int SampleData::getParameterMinimum (int index) const
{
    return parameterRanges[index].minimum;
}

int SampleData::getParameterMaximum (int index) const
{
    // Positions stop two frames before the end and never go below 0: 100 frames allow 0 to 98, and
    // an empty or one-frame sample allows only 0.
    if (index == start || index == end)
        return std::max (0, getNumFrames() - 2);

    return parameterRanges[index].maximum;
}

int SampleData::getParameterDefault (int index)
{
    return parameterRanges[index].initial;
}

void SampleData::setParameter (int index, int value)
{
    // index must lie in 0 to numParameters - 1; a value of 500 for pan is stored as 127.
    parameters[(size_t) index] = juce::jlimit (getParameterMinimum (index), getParameterMaximum (index), value);
}

void SampleData::resetParameters()
{
    for (int i = 0; i < numParameters; ++i)
        parameters[(size_t) i] = parameterRanges[i].initial;
}

void SampleData::setName (const juce::String& newName)
{
    NameField::assign (name, newName);
}

void SampleData::setSourceFileName (const juce::String& newName)
{
    // A name over 15 characters keeps its first 13 plus "..", so 20 characters become 15.
    sourceFileName = newName.length() > maxSourceNameLength ? newName.substring (0, 13) + ".."
                                                            : newName;
}

int SampleData::getPcmByteCount() const
{
    return getNumChannels() * getNumFrames() * 2;
}

void SampleData::silenceFramesFrom (int firstFrame)
{
    // A firstFrame at or past the end changes nothing.
    if (firstFrame < getNumFrames())
        audio.clear (firstFrame, getNumFrames() - firstFrame);
}

void SampleData::copyParametersFrom (const SampleData& other)
{
    // Goes through the setters, so the name rules, source-name truncation and each range apply,
    // with this sample's own length bounding start and end.
    setName (other.name);
    setSourceFileName (other.sourceFileName);

    for (int i = 0; i < numParameters; ++i)
        setParameter (i, other.parameters[(size_t) i]);

    headerFlag = other.headerFlag;
}

void SampleData::copyFrom (const SampleData& other)
{
    // Audio comes first, so that start and end are clamped against the copied length, not the old
    // one.
    copyAudioFrom (other);
    copyParametersFrom (other);
}

void SampleData::takeFrom (SampleData&& other)
{
    takeAudioFrom (std::move (other));
    copyParametersFrom (other);
}

juce::int64 SampleData::getMemorySize() const
{
    return memoryForFrames (getNumChannels(), getNumFrames());
}

juce::int64 SampleData::memoryForFrames (int channels, juce::int64 frames)
{
    const auto bytes = (juce::int64) channels * frames * 2;
    // Rounds up to whole granules: stereo 10000 frames are 40000 bytes and take 65536.
    return (bytes + memoryGranule - 1) / memoryGranule * memoryGranule;
}

int SampleData::getChunkSize() const
{
    return SampleChunk::size (*this);
}

bool SampleData::writeTo (juce::OutputStream& stream)
{
    SampleChunk::write (*this, stream);
    return true;
}

bool SampleData::readFrom (juce::InputStream& stream)
{
    SampleChunk::read (*this, stream);
    return true;
}

void SampleData::resetToDefaults()
{
    // Leaves an empty stereo 48 kHz buffer with the default name, no source name and default
    // parameters.
    resize (2, 0, 48000.0, false);
    name = defaultName;
    sourceFileName.clear();
    resetParameters();
    headerFlag = true;
}

SampleSet::SampleSet()
{
    for (int i = 0; i < numSamples; ++i)
        addChild (std::make_unique<SampleData>());
}

SampleData& SampleSet::getSample (int index) const
{
    return static_cast<SampleData&> (getChild (index));
}

void SampleSet::setCurrentSampleIndex (int index)
{
    // Out-of-range indices snap to 0 or 35.
    currentIndex = juce::jlimit (0, numSamples - 1, index);
}

juce::int64 SampleSet::getMemoryUsed() const
{
    juce::int64 total = 0;

    for (int i = 0; i < numSamples; ++i)
        total += getSample (i).getMemorySize();

    return total;
}

void SampleSet::copyFrom (const SampleSet& other)
{
    for (int i = 0; i < numSamples; ++i)
        getSample (i).copyFrom (other.getSample (i));

    currentIndex = other.currentIndex;
}

void SampleSet::takeFrom (SampleSet&& other)
{
    for (int i = 0; i < numSamples; ++i)
        getSample (i).takeFrom (std::move (other.getSample (i)));

    currentIndex = other.currentIndex;
}
