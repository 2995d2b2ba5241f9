/*
 * Reads the device's global data into the caller's GlobalData and writes it back, each as one
 * exchange followed by settle. A read lays the reply over the default image and broadcasts
 * dataChanged once the target holds it.
 */
#include "device/sessions/GlobalTransfers.h"

#include "app/Exception.h"
#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "device/protocol/DeviceMessages.h"

using Id = SysExCommand::MessageId;

GlobalReceive::GlobalReceive (GlobalData& targetData)
    : target (targetData)
{
}

void GlobalReceive::transfer (UsbAccess& access)
{
    const auto reply = exchange (access, DeviceMessages::request (Id::globalDataRequest, deviceChannel()),
                                 { Id::globalData, Id::requestFailed }, "Error_UsbFailedToSendGlobalDataRequest");

    if (reply.messageId != Id::globalData)
        throw Exception ("Error_UsbFailedToReceiveGlobalData");

    // A short reply fills the start; the rest keeps the default image.
    auto image = GlobalData::defaultImage;
    DeviceMessages::copyReplyData (reply, image.data(), image.size());
    target.setImage (image.data(), image.size());
    // Broadcast only after setImage, so listeners that react to it read the new data.
    MessageEngine::broadcast (MessageIds::dataChanged);

    setProgress (1.0);
    settle (access);
}

//==============================================================================
GlobalWrite::GlobalWrite (const GlobalData& globalData)
    : global (globalData)
{
}

void GlobalWrite::transfer (UsbAccess& access)
{
    const auto reply = exchange (access, DeviceMessages::globalData (global.getImage(), deviceChannel()),
                                 { Id::writeAccepted, Id::status21, Id::requestFailed, Id::writeFailed },
                                 "Error_UsbFailedToSendGlobalData");

    // Unlike the effect write, status21 counts as accepted here; requestFailed and writeFailed
    // both end in this error.
    if (! isOneOf (reply.messageId, { Id::writeAccepted, Id::status21 }))
        throw Exception ("Error_UsbFailedToReceiveGlobalDataReply");

    setProgress (1.0);
    settle (access);
}
