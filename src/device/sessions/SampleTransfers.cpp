/*
 * Sample sessions built on shared receive steps. receiveHeader asks for the header and returns the
 * PCM byte count it announces, receivePcm fetches that many bytes as bulk data, and decodeInto
 * turns header and PCM into a SampleData. SampleReceive adds the parameter block and hands the
 * result to the sink, while SampleReceiveInternal decodes straight into a target sample.
 * SampleWrite sends header, audio and parameters as its mode picks, and each step throws on any
 * reply id other than the accepted ones.
 */
#include "device/sessions/SampleTransfers.h"

#include "app/Exception.h"
#include "data/SampleDeviceImage.h"
#include "device/protocol/DeviceMessages.h"

using Id = SysExCommand::MessageId;

SampleHeaderAndDataReceive::SampleHeaderAndDataReceive (int index)
    : sampleIndex (index)
{
}

juce::int64 SampleHeaderAndDataReceive::receiveHeader (UsbAccess& access)
{
    const auto request = DeviceMessages::request (Id::sampleHeaderRequest, deviceChannel(), sampleIndex);
    const auto reply = exchange (access, request, { Id::sampleHeader, Id::deviceNotReady },
                                 "Error_UsbFailedToSendSampleHeaderRequest");

    // Not ready gets its own error key; a wrong id or a reply shorter than the header fails as a
    // bad header.
    if (reply.messageId == Id::deviceNotReady)
        throw Exception ("Error_UsbNotReadyToReceiveSample");

    if (reply.messageId != Id::sampleHeader || reply.data.getSize() < header.size())
        throw Exception ("Error_UsbFailedToReceiveSampleHeader");

    DeviceMessages::copyReplyData (reply, header.data(), header.size());
    const juce::int64 byteCount = SampleDeviceImage::pcmByteCountOfHeader (header.data());

    // No bank of the device holds more: such a count would only make the
    // program wait for and allocate data that never comes.
    if (byteCount < 0 || byteCount > SampleData::deviceSampleMemory)
        throw Exception ("Error_UsbFailedToReceiveSampleHeader");

    return byteCount;
}

void SampleHeaderAndDataReceive::receivePcm (UsbAccess& access, juce::int64 byteCount)
{
    // Cleared first, so a failed request leaves no earlier audio behind.
    pcm.reset();
    auto reply = requestBulk (access, DeviceMessages::request (Id::sampleDataRequest, deviceChannel()), Id::sampleData,
                              (int) byteCount, "Error_UsbFailedToSendSampleDataRequest");

    // At least byteCount bytes must arrive; extra bytes are kept and decoded with their real size.
    if (reply.messageId != Id::sampleData || (juce::int64) reply.data.getSize() < byteCount)
        throw Exception ("Error_UsbFailedToReceiveSampleData");

    pcm.swapWith (reply.data);
}

void SampleHeaderAndDataReceive::decodeInto (SampleData& sample, bool reclampParameters) const
{
    SampleDeviceImage::decodeHeaderAndPcm (sample, header.data(), static_cast<const uint8_t*> (pcm.getData()),
                               (juce::int64) pcm.getSize(), reclampParameters);
}

//==============================================================================
SampleReceive::SampleReceive (int index, juce::int64 available)
    : SampleHeaderAndDataReceive (index), availableBytes (available)
{
}

void SampleReceive::transfer (UsbAccess& access)
{
    // With a count of 0 no audio or parameters are requested, and received is applied as it
    // stands.
    if (const auto byteCount = receiveHeader (access); byteCount > 0)
    {
        // The byte count is channels × frames × 2, memory as of one channel.
        if (SampleData::memoryForFrames (1, byteCount / 2) > availableBytes)
            throw Exception ("Error_NoFreeMemoryToReceiveSample");

        receivePcm (access, byteCount);
        const auto block = receiveParameters (access);
        decodeInto (received, false);
        SampleDeviceImage::parseParameterBlock (received, block.data());
    }

    // Only when set to apply to the edited bank is the sample handed to the sink; otherwise it
    // stays in received.
    if (appliesToEditBank)
        apply();

    setProgress (1.0);
}

SampleReceive::ParameterBlock SampleReceive::receiveParameters (UsbAccess& access)
{
    const auto request = DeviceMessages::request (Id::sampleParameterRequest, deviceChannel(), sampleIndex);
    const auto reply = exchange (access, request, { Id::sampleParameters }, "Error_UsbFailedToSendSampleParameterRequest");

    if (reply.messageId != Id::sampleParameters)
        throw Exception ("Error_UsbFailedToReceiveSampleParameter");

    // A short block is taken as far as it goes; the rest reads as zeros.
    ParameterBlock block {};
    DeviceMessages::copyReplyData (reply, block.data(), block.size());
    return block;
}

void SampleReceive::apply()
{
    // The sink's answer is not checked; without a sink deliver returns false and nothing is
    // applied.
    deliver ([this] (ReceivedDataSink& sink) { return sink.takeReceivedSample (sampleIndex, received); });
}

//==============================================================================
SampleReceiveInternal::SampleReceiveInternal (SampleData& targetSample, int index)
    : SampleHeaderAndDataReceive (index),
      target (targetSample)
{
}

void SampleReceiveInternal::transfer (UsbAccess& access)
{
    const auto byteCount = receiveHeader (access);
    // The target is reset even for an empty sample, so a count of 0 leaves it at its defaults.
    target.resetToDefaults();

    if (byteCount > 0)
    {
        receivePcm (access, byteCount);

        // The parameters stay those of the reset sample until the bank
        // image brings the device's; start and end must fit the new audio.
        decodeInto (target, true);
    }

    setProgress (1.0);
}

//==============================================================================
SampleWrite::SampleWrite (const SampleData& sampleToSend, int index, Mode writeMode)
    : sample (sampleToSend),
      sampleIndex (index),
      mode (writeMode)
{
}

void SampleWrite::transfer (UsbAccess& access)
{
    // headerAndData skips the parameters, parametersOnly skips header and audio, and any other
    // mode sends all three in that order.
    if (mode != parametersOnly)
        writeHeaderAndData (access);

    if (mode != headerAndData)
        writeParameters (access);

    // The sink is told the device now holds this sample only when marksNotice is set.
    if (marksNotice)
        markSampleTransmitted (sampleIndex);

    setProgress (1.0);
}

void SampleWrite::writeHeaderAndData (UsbAccess& access)
{
    const auto announced = exchange (access, DeviceMessages::sampleHeader (sampleIndex, sample, deviceChannel()),
                                     { Id::writeAccepted, Id::announcementAccepted, Id::deviceBusy, Id::deviceNotReady },
                                     "Error_UsbFailedToSendSampleHeader");

    if (isOneOf (announced.messageId, { Id::deviceBusy, Id::deviceNotReady }))
        throw Exception ("Error_UsbNotReadyToSendSample");

    if (! isOneOf (announced.messageId, { Id::writeAccepted, Id::announcementAccepted }))
        throw Exception ("Error_UsbFailedToReceiveSampleHeaderReply");

    // The access is stopped after the announcement, before the audio exchange expects its own
    // replies.
    access.stop();

    // A sample without audio ends this step after its header.
    if (sample.getPcmByteCount() <= 0)
        return;

    const auto taken = exchange (access, DeviceMessages::sampleData (sample),
                                 { Id::status21, Id::writeFailed, Id::writeAccepted, Id::requestFailed },
                                 "Error_UsbFailedToSendSampleData");

    // writeFailed and requestFailed are awaited so they end the wait, then fail here like any
    // other id.
    if (! isOneOf (taken.messageId, { Id::status21, Id::writeAccepted }))
        throw Exception ("Error_UsbFailedToReceiveSampleDataReply");

    access.stop();
}

void SampleWrite::writeParameters (UsbAccess& access)
{
    const auto taken = exchange (access, DeviceMessages::sampleParameters (sampleIndex, sample, deviceChannel()),
                                 { Id::status21, Id::writeFailed, Id::writeAccepted, Id::requestFailed },
                                 "Error_UsbFailedToSendSampleParameter");

    if (! isOneOf (taken.messageId, { Id::status21, Id::writeAccepted }))
        throw Exception ("Error_UsbFailedToReceiveSampleParameterReply");
}
