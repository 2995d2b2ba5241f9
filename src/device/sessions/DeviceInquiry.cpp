#include "device/sessions/DeviceInquiry.h"

#include "app/Exception.h"

bool DeviceInquiry::execute()
{
    auto* access = getCurrentAccess();

    if (access == nullptr)
    {
        setErrorKey ("Error_UsbFailedToOpenUsbPort");
        return false;
    }

    bool success = false;

    try
    {
        inquire (*access);
        setProgress (1.0);
        success = true;
    }
    catch (const Exception& e)
    {
        setErrorKey (e.getMessageKey());
    }

    access->stop();
    return success;
}

void DeviceInquiry::inquire (UsbAccess& access)
{
    access.setTimeout (getReplyTimeout());
    access.expectReply (SysExCommand::deviceInquiryReply, 0, this);

    if (! access.send (SysExCommand (SysExCommand::deviceInquiryRequest), 0, nullptr))
        throw Exception (access.failureKey ("Error_UsbFailedToSendDeviceInquiryRequest"));

    const auto reply = access.waitForMessage();

    if (reply == nullptr)
    {
        const auto key = access.failureKey ("Error_UsbTimeout");

        // A device that stays silent on the inquiry is no Plovara either;
        // a wait ended by a cancel says nothing about the device.
        if (access.getFault() == UsbAccess::Fault::none && ! shouldStop() && ! juce::Thread::currentThreadShouldExit())
            access.rejectDevice();

        throw Exception (key);
    }

    if (reply->messageId != SysExCommand::deviceInquiryReply)
        throw Exception ("Error_UsbFailedToReceiveDeviceInquiryReply");

    channel = reply->channel;
    familyCode = reply->word1;
    memberCode = reply->word2;

    // word3 is set when the family code is the Plovara's.
    if (reply->word3 == 0)
    {
        access.rejectDevice();
        throw Exception ("Error_UsbTargetDeviceIsNotPlovara");
    }
}
