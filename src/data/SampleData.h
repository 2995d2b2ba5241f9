#pragma once

#include "data/AudioBuffer.h"
#include "data/Data.h"

#include <array>

// One sample: audio with a name, the name of the file it came from, and the
// 14 playback parameters. Its byte images, shared by files and the device,
// are SampleDeviceImage's; its chunk in files is SampleChunk's.
class SampleData : public AudioBuffer, public Data
{
public:
    enum Parameter
    {
        pan, level, veloInt, semitone, tune, decay, release, originalBpm,
        start, end, bpmSync, loop, reverse, fxSw,
        numParameters
    };

    static constexpr int memoryGranule = 32768;
    static constexpr int deviceSampleMemory = 0xEA0000;   // audio bytes one bank of the device holds
    static inline const juce::String chunkId { "3872SmpD" };
    static inline const juce::String defaultName { "INITSMPL" };

    SampleData();
    SampleData (const SampleData& other);
    SampleData& operator= (const SampleData&) = delete;

    // Parameters: every setter clamps to the parameter's range.
    int getParameter (int index) const { return parameters[(size_t) index]; }
    void setParameter (int index, int value);
    int getParameterMinimum (int index) const;
    int getParameterMaximum (int index) const;
    static int getParameterDefault (int index);

    const juce::String& getName() const { return name; }
    void setName (const juce::String& newName);
    const juce::String& getSourceFileName() const { return sourceFileName; }
    void setSourceFileName (const juce::String& newName);
    bool getHeaderFlag() const { return headerFlag; }
    void setHeaderFlag (bool flag) { headerFlag = flag; }

    // Bytes of the audio as 16-bit PCM.
    int getPcmByteCount() const;

    // The frames from firstFrame on become silent.
    void silenceFramesFrom (int firstFrame);

    void copyParametersFrom (const SampleData& other);
    void copyFrom (const SampleData& other);

    // As copyFrom, but the audio is moved, not copied.
    void takeFrom (SampleData&& other);

    // Bytes of device memory: the PCM rounded up to a multiple of 32768.
    juce::int64 getMemorySize() const;
    static juce::int64 memoryForFrames (int channels, juce::int64 frames);

    bool writeTo (juce::OutputStream& stream) override;
    bool readFrom (juce::InputStream& stream) override;
    int getChunkSize() const override;
    juce::String getChunkId() const override { return chunkId; }
    void resetToDefaults() override;

private:
    void resetParameters();

    juce::String name { defaultName };
    juce::String sourceFileName;
    std::array<int, numParameters> parameters {};
    bool headerFlag = true;
};

// The 36 samples of a bank and the index of the sample being edited.
class SampleSet : public DataSet
{
public:
    static constexpr int numSamples = 36;
    static inline const juce::String chunkId { "3872SmpS" };

    SampleSet();

    SampleData& getSample (int index) const;

    int getCurrentSampleIndex() const { return currentIndex; }
    void setCurrentSampleIndex (int index);
    juce::int64 getMemoryUsed() const;
    void copyFrom (const SampleSet& other);

    // As copyFrom, but the audio of every sample is moved, not copied.
    void takeFrom (SampleSet&& other);

    juce::String getChunkId() const override { return chunkId; }

private:
    int currentIndex = 0;
};
