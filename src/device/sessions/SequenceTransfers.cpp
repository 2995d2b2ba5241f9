/*
 * Moves single patterns between a SequenceData and the device. Receiving asks for the pattern's
 * info by index, resets the target, then fetches the announced number of bytes with a bulk request
 * and copies them in. Sending announces index and size, waits for acceptance, then sends the block
 * and checks the device's reply.
 */
#include "device/sessions/SequenceTransfers.h"

#include "app/Exception.h"
#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "device/protocol/DeviceMessages.h"

using Id = SysExCommand::MessageId;

SequenceReceive::SequenceReceive (SequenceData& targetPattern, int index)
    : target (targetPattern),
      patternIndex (index)
{
}

void SequenceReceive::transfer (UsbAccess& access)
{
    const auto request = DeviceMessages::request (Id::patternInfoRequest, deviceChannel(), patternIndex);
    // Waits for one of the listed replies; the key names the failure when the exchange itself
    // fails.
    const auto info = exchange (access, request, { Id::patternInfo, Id::deviceNotReady },
                                "Error_UsbFailedToSendSeqInfoRequest");

    if (info.messageId == Id::deviceNotReady)
        throw Exception ("Error_UsbNotReadyToReceiveSeqInfo");

    if (info.messageId != Id::patternInfo)
        throw Exception ("Error_UsbFailedToReceiveSeqInfo");

    // The info reply carries the pattern's byte count; the data request below names no pattern,
    // only the channel.
    const int size = info.dataSize;
    target.resetToDefaults();

    // A size of 0 asks for no data and leaves the target as the initial pattern, which is still
    // announced as changed.
    if (size >= 1)
    {
        const auto request = DeviceMessages::request (Id::patternDataRequest, deviceChannel());
        const auto data = requestBulk (access, request, Id::patternData, size, "Error_UsbFailedToSendSeqDataRequest");

        // Extra bytes are accepted and ignored: with size 300 and 320 bytes received, only the
        // first 300 are set.
        if (data.messageId != Id::patternData || data.data.getSize() < (size_t) size)
            throw Exception ("Error_UsbFailedToReceiveSeqData");

        target.setBlock (data.data.getData(), (size_t) size);
    }

    MessageEngine::broadcast (MessageIds::dataChanged);
    setProgress (1.0);
}

//==============================================================================
SequenceWrite::SequenceWrite (const SequenceData& patternToSend, int index)
    : pattern (patternToSend),
      patternIndex (index)
{
}

void SequenceWrite::transfer (UsbAccess& access)
{
    const auto info = DeviceMessages::patternInfo (patternIndex, pattern.getSize(), deviceChannel());
    const auto announced = exchange (access, info, { Id::announcementAccepted, Id::deviceBusy, Id::deviceNotReady },
                                     "Error_UsbFailedToSendSeqInfo");

    // Busy and not-ready both end in the same not-ready message.
    if (isOneOf (announced.messageId, { Id::deviceBusy, Id::deviceNotReady }))
        throw Exception ("Error_UsbNotReadyToSendSeqInfo");

    if (announced.messageId != Id::announcementAccepted)
        throw Exception ("Error_UsbFailedToReceiveSeqInfoReply");

    // Sent for an empty pattern too: the device answers for it all the same.
    const auto taken = exchange (access, DeviceMessages::patternData (pattern.getBytes(), (size_t) pattern.getSize()),
                                 { Id::status21, Id::writeAccepted, Id::writeFailed },
                                 "Error_UsbFailedToSendSeqData");

    // writeFailed, like any other reply, ends the session with an exception.
    if (! isOneOf (taken.messageId, { Id::status21, Id::writeAccepted }))
        throw Exception ("Error_UsbFailedToReceiveSeqDataReply");

    setProgress (1.0);
}
