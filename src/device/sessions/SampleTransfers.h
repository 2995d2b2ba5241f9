#pragma once

#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"
#include "device/sessions/ItemSession.h"

#include <array>

// What the sample receive sessions have in common: the header of sample i,
// then the PCM it announces.
class SampleHeaderAndDataReceive : public ItemSession
{
public:
    int getSampleIndex() const noexcept { return sampleIndex; }

protected:
    explicit SampleHeaderAndDataReceive (int sampleIndex);

    // Asks for the header and keeps it; a header the device cannot have
    // sent (a negative byte count or more than a bank's sample memory) is
    // refused. Answers the PCM byte count.
    juce::int64 receiveHeader (UsbAccess& access);

    // Asks for the announced PCM; all of it must arrive.
    void receivePcm (UsbAccess& access, juce::int64 byteCount);

    // Sizes the sample from the header and decodes the PCM that came.
    void decodeInto (SampleData& sample, bool reclampParameters) const;

    const int sampleIndex;

private:
    std::array<uint8_t, SampleDeviceImage::headerSize> header {};
    juce::MemoryBlock pcm;
};

// Receives header, audio and parameters of sample i into a fresh sample,
// which goes to the received-data sink for the edited bank.
class SampleReceive : public SampleHeaderAndDataReceive
{
public:
    // availableBytes: the sample memory the received sample may take (the
    // bank's free memory and what the slot's sample uses). A sample that
    // needs more is refused with "Error_NoFreeMemoryToReceiveSample" once
    // its header has come, before its audio is asked for.
    explicit SampleReceive (int sampleIndex, juce::int64 availableBytes = SampleData::deviceSampleMemory);

    // The sample as received (the default sample for an empty slot), for a
    // caller without a received-data sink.
    const SampleData& getReceivedSample() const noexcept { return received; }

    // Keeps the sample for the caller only, also where the program's undo
    // manager would put it into the edited bank: a read for a comparison.
    void keepForCaller() noexcept { appliesToEditBank = false; }

protected:
    void transfer (UsbAccess& access) override;

private:
    using ParameterBlock = std::array<uint8_t, SampleDeviceImage::parameterBlockSize>;

    ParameterBlock receiveParameters (UsbAccess& access);
    void apply();

    const juce::int64 availableBytes;
    SampleData received;
    bool appliesToEditBank = true;
};

// Receives header and audio of sample i straight into a target inside a
// bank transfer; the parameters come with the bank image. The target is
// reset as soon as the header has arrived. The target belongs to a bank
// being received, not to the edited bank: the bank transfer announces the
// bank once it is in place.
class SampleReceiveInternal : public SampleHeaderAndDataReceive
{
public:
    SampleReceiveInternal (SampleData& target, int sampleIndex);

protected:
    void transfer (UsbAccess& access) override;

private:
    SampleData& target;
};

// Transmits a sample to slot i: header and audio, parameters, or both.
class SampleWrite : public ItemSession
{
public:
    enum Mode
    {
        headerAndData = 0,
        parametersOnly = 1,
        everything = 2
    };

    // The sample must stay unchanged while the session runs.
    SampleWrite (const SampleData& sample, int sampleIndex, Mode mode = everything);

    int getSampleIndex() const noexcept { return sampleIndex; }
    Mode getMode() const noexcept { return mode; }

    // For a sample that is not the edited bank's (a bank written from the
    // bank memory): its transmit notice is left as it is.
    void leaveTransmitNoticeAlone() noexcept { marksNotice = false; }

protected:
    void transfer (UsbAccess& access) override;

private:
    void writeHeaderAndData (UsbAccess& access);
    void writeParameters (UsbAccess& access);

    const SampleData& sample;
    const int sampleIndex;
    const Mode mode;
    bool marksNotice = true;
};
