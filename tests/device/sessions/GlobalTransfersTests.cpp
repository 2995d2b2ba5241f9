/*
 * Runs GlobalReceive and GlobalWrite against the simulated device, checking the request and packed
 * image on the wire, that the target GlobalData is filled or left alone, and the key each failure
 * yields. countingImage has 16 bytes, two of which, 0x87 and 0xff, have the top bit set, so the
 * write's packing is exercised.
 */
#include "device/sessions/ItemSessionTestSupport.h"

#include "device/sessions/GlobalTransfers.h"

using namespace ItemSessionTestSupport;

namespace
{
struct GlobalTransfers : ItemSessionFixture
{
    static VirtualPlovara::GlobalImage countingImage()
    {
        return { 1, 2, 3, 4, 5, 6, 0x87, 8, 9, 10, 11, 12, 13, 14, 15, 0xff };
    }

    static Bytes bytesOf (const GlobalData::Image& image) { return Bytes (image.begin(), image.end()); }
};
}

TEST_F (GlobalTransfers, ReceivingFillsTheTargetWithTheDevicesImage)
{
    device->setGlobalData (countingImage());
    GlobalData target;

    GlobalReceive session (target);
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    // Exactly the inquiry and the request.
    ASSERT_EQ (wire.size(), 2u);
    EXPECT_EQ (wire[0].bytes, inquiry());
    // Byte 1 of the image sets the device to MIDI channel 3.
    EXPECT_EQ (wire[1].bytes, (Bytes { 0xf0, 0x42, 0x32, 0x7f, 0x0e, 0xf7 }));
    EXPECT_EQ (bytesOf (target.getImage()), (Bytes { 1, 2, 3, 4, 5, 6, 0x87, 8, 9, 10, 11, 12, 13, 14, 15, 0xff }));

    deliverMessages();
    // One change notice per successful receive, seen once posted messages are delivered.
    EXPECT_EQ (dataChanged.count, 1);
}

TEST_F (GlobalTransfers, AShortReplyKeepsTheDefaultImageBeyondIt)
{
    device->setGlobalData (countingImage());
    access.cutRepliesOf = Id::globalData;
    access.cutRepliesTo = 10;
    GlobalData target;
    // The earlier metronome value is not kept: past the 10 bytes received, the target holds the
    // default image.
    target.setField (GlobalData::metronome, 4);

    GlobalReceive session (target);
    ASSERT_EQ (runSession (session), "");

    // First 10 bytes from the device, the rest from GlobalData::defaultImage.
    auto expected = bytesOf (GlobalData::defaultImage);
    for (int i = 0; i < 10; ++i)
        expected[(size_t) i] = countingImage()[(size_t) i];
    EXPECT_EQ (bytesOf (target.getImage()), expected);
}

TEST_F (GlobalTransfers, ReceiveFailuresLeaveTheTargetAlone)
{
    GlobalData target;
    target.setField (GlobalData::metronome, 4);
    const auto before = target.getImage();
    auto receive = [&] { GlobalReceive s (target); return runSession (s); };

    setFaults ([] (auto& f) { f.notReady = true; });
    EXPECT_EQ (receive(), "Error_UsbFailedToReceiveGlobalData");
    setFaults ([] (auto& f) { f.notReady = false; f.foreignFamily = true; });
    EXPECT_EQ (receive(), "Error_UsbTargetDeviceIsNotPlovara");
    setFaults ([] (auto& f) { f.foreignFamily = false; });

    access.onSend = [this] (int id)
    {
        // One garbled reply right after the request is reported as a timeout.
        if (id == Id::globalDataRequest)
            setFaults ([] (auto& f) { f.garbleReplies = 1; });
    };
    EXPECT_EQ (receive(), "Error_UsbTimeout");
    // Cleared so the send failure below is the only fault.
    access.onSend = nullptr;

    access.failSendOf = Id::globalDataRequest;
    EXPECT_EQ (receive(), "Error_UsbFailedToSendGlobalDataRequest");
    EXPECT_EQ (target.getImage(), before);
}

TEST_F (GlobalTransfers, WritingSendsThePackedImage)
{
    GlobalData global;
    const auto image = countingImage();
    global.setImage (image.data(), image.size());

    GlobalWrite session (global);
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 2u);
    // Sixteen bytes in groups of seven, seven and two, each led by a byte with the group's top
    // bits: 0x87 at position 6 gives lead 0x40 and data 7, and 0xff at position 1 of the last
    // group gives lead 0x02 and data 0x7f.
    EXPECT_EQ (wire[1].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x51,
                                       0x40, 1, 2, 3, 4, 5, 6, 7,
                                       0x00, 8, 9, 10, 11, 12, 13, 14,
                                       0x02, 15, 0x7f,
                                       0xf7 }));
    EXPECT_EQ (device->getGlobalData(), image);
    EXPECT_EQ (session.getProgress(), 1.0);

    // The device answers the write with its alternative success code, which the session also takes
    // as success.
    setFaults ([] (auto& f) { f.alternativeSuccessCodes = true; });
    GlobalWrite answeredWith22 (global);
    EXPECT_EQ (runSession (answeredWith22), "");
}

TEST_F (GlobalTransfers, WriteFailuresCarryTheirKeys)
{
    GlobalData global;
    auto write = [&] { GlobalWrite s (global); return runSession (s); };

    device->setMemoryProtect (true);
    EXPECT_EQ (write(), "Error_UsbFailedToReceiveGlobalDataReply");
    device->setMemoryProtect (false);

    setFaults ([] (auto& f) { f.notReady = true; });
    // Not ready and protected produce the same reply key.
    EXPECT_EQ (write(), "Error_UsbFailedToReceiveGlobalDataReply");
    setFaults ([] (auto& f) { f.notReady = false; });

    access.failSendOf = Id::globalData;
    EXPECT_EQ (write(), "Error_UsbFailedToSendGlobalData");
}
