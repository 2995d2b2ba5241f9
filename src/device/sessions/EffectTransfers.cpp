/*
 * Reads and writes the device's effect, each as one request and reply exchange followed by settle.
 * A received effect is laid over a reset default image and, unless keepForCaller was called, is
 * passed to the received-data sink.
 */
#include "device/sessions/EffectTransfers.h"

#include "app/Exception.h"
#include "device/protocol/DeviceMessages.h"

using Id = SysExCommand::MessageId;

void EffectReceive::transfer (UsbAccess& access)
{
    const auto reply = exchange (access, DeviceMessages::request (Id::effectRequest, deviceChannel()),
                                 { Id::effectData, Id::requestFailed }, "Error_UsbFailedToSendEffectDataRequest");

    // requestFailed is the only other expected id, and it ends here.
    if (reply.messageId != Id::effectData)
        throw Exception ("Error_UsbFailedToReceiveEffectData");

    // A short reply overwrites the start of the reset image.
    received.resetToDefaults();
    auto image = received.getImage();
    DeviceMessages::copyReplyData (reply, image.data(), image.size());
    received.setImage (image);

    if (appliesToEditBank)
        deliver ([&image] (ReceivedDataSink& sink) { return sink.takeReceivedEffect (image); });

    setProgress (1.0);
    settle (access);
}

//==============================================================================
EffectWrite::EffectWrite (const EffectData& effectToSend)
    : effect (effectToSend)
{
}

void EffectWrite::transfer (UsbAccess& access)
{
    // status21 and writeFailed are expected so that they end the wait, but only writeAccepted is
    // taken as success.
    const auto reply = exchange (access, DeviceMessages::effect (effect.getImage(), deviceChannel()),
                                 { Id::status21, Id::writeFailed, Id::writeAccepted, Id::requestFailed },
                                 "Error_UsbFailedToSendEffectData");

    // 22 answers an effect as a failure.
    if (reply.messageId != Id::writeAccepted)
        throw Exception ("Error_UsbFailedToReceiveEffectDataReply");

    setProgress (1.0);
    settle (access);
}
