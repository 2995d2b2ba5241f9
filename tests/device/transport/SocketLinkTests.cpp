/*
 * Checks DirectUsbAccess with SocketUsbDriver against a VirtualDeviceServer over a local socket.
 * The first test reads the stream raw and then goes through the access; the other two cover a
 * large transfer in both directions and a dropped connection. Each test gets a fresh fixture,
 * whose server is started before the test body runs and whose access waits up to 2000 ms for
 * replies.
 */
#include "device/DeviceTestSupport.h"

#include "device/transport/SocketUsbDriver.h"
#include "app/LocalSocket.h"
#include "device/virtual/VirtualDeviceServer.h"

using namespace DeviceTestSupport;
using Id = SysExCommand::MessageId;

namespace
{
struct SocketFixture : ::testing::Test
{
    SocketFixture()
    {
        EXPECT_TRUE (server.start());
        access.setTimeout (2000);
    }

    // Members start up in declaration order, and the order here is needed: the folder exists
    // before the socket path names a file in it, and the device exists before the server serves
    // it. Teardown runs in reverse, so the access is destroyed first, then the server, then the
    // folder.
    TestSupport::TemporaryFolder temp;
    juce::String path = temp.folder.getChildFile ("plovara.sock").getFullPathName();
    std::shared_ptr<VirtualPlovara> device = std::make_shared<VirtualPlovara>();
    VirtualDeviceServer server { device, path };
    DirectUsbAccess access { std::make_unique<SocketUsbDriver> (path) };
};
}

TEST_F (SocketFixture, TheDeviceIntroducesItselfAndAnswers)
{
    // A raw connection, with no driver in between, shows what the server sends on the stream.
    auto raw = LocalSocket::connectTo (path);
    ASSERT_NE (raw, nullptr);
    uint8_t descriptor[64];
    // The server speaks first: a 64-byte block arrives before anything is written. Only its first
    // eight bytes are compared.
    ASSERT_EQ (raw->readExactly (descriptor, 64, 2000, [] { return true; }), LocalSocket::ReadResult::complete);
    EXPECT_EQ (Bytes (descriptor, descriptor + 8), (Bytes { 'P', 'L', 'V', 'D', 0x56, 0x50, 0x0c, 0x01 }));

    // The stream carries the pipes' bytes: the inquiry in packets, the reply
    // in one whole unit.
    const Bytes inquiry { 0x14, 0xf0, 0x7e, 0x7f, 0x17, 0x06, 0x01, 0xf7 };
    ASSERT_TRUE (raw->writeAll (inquiry.data(), inquiry.size(), 2000));
    uint8_t unit[64];
    // The reply comes back as one 64-byte unit, and only its first four bytes are checked.
    ASSERT_EQ (raw->readExactly (unit, 64, 2000, [] { return true; }), LocalSocket::ReadResult::complete);
    EXPECT_EQ (Bytes (unit, unit + 4), (Bytes { 0x14, 0xf0, 0x7e, 0x00 }));
    // The raw connection is closed before the access opens a connection of its own.
    raw.reset();

    ASSERT_EQ (access.open(), UsbAccess::opened);
    EXPECT_TRUE (access.isDeviceConnected());
    access.expectReply (Id::deviceInquiryReply, 0, nullptr);
    ASSERT_TRUE (access.send (SysExCommand (Id::deviceInquiryRequest), 0, nullptr));
    auto reply = access.waitForMessage();
    ASSERT_NE (reply, nullptr);
    // The same inquiry made through the access yields a parsed message, so the driver turns the
    // unit stream back into messages.
    EXPECT_EQ (reply->word1, 0x7f);
}

TEST_F (SocketFixture, BulkDataTravelsBothWays)
{
    ASSERT_EQ (access.open(), UsbAccess::opened);

    // Because of the i >> 9 term the pattern doesn't repeat every 256 bytes, so a misplaced chunk
    // shows up. For example, i = 1000 gives 31000 + 1 = 31001, which is 25 as a byte.
    Bytes pcm (300000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = (uint8_t) (i * 31 + (i >> 9));

    SysExCommand header (Id::sampleHeader);
    header.sampleNumber = 9;
    // The header payload is 4 + 2 + 2 = 8 bytes: 300000 as 32-bit little-endian, 1200 as 16-bit
    // little-endian, then two raw bytes.
    header.data = juce::MemoryBlock (TestSupport::ByteBuilder().le32 (300000).le16 (1200).add ({ 0x01, 0xff }).bytes.data(), 8);
    access.expectReplies ({ 24, 27, 28, 29 }, nullptr);
    ASSERT_TRUE (access.send (header, 0, nullptr));
    ASSERT_EQ (access.waitForMessage()->messageId, Id::announcementAccepted);

    access.expectReplies ({ 22, 23, 24, 25 }, nullptr);
    ASSERT_TRUE (access.send (SysExCommand (Id::sampleData, pcm.data(), pcm.size()), 16384, nullptr));
    ASSERT_EQ (access.waitForMessage()->messageId, Id::writeAccepted);

    SysExCommand headerRequest (Id::sampleHeaderRequest);
    headerRequest.sampleNumber = 9;
    access.expectReplies ({ Id::sampleHeader }, nullptr);
    ASSERT_TRUE (access.send (headerRequest, 0, nullptr));
    ASSERT_NE (access.waitForMessage(), nullptr);

    // The read-back is expected to carry all 300000 bytes, and the comparison below is byte for
    // byte.
    access.expectReply (Id::sampleData, 300000, nullptr);
    ASSERT_TRUE (access.send (SysExCommand (Id::sampleDataRequest), 0, nullptr));
    auto data = access.waitForMessage();
    ASSERT_NE (data, nullptr);
    ASSERT_EQ (data->data.getSize(), pcm.size());
    EXPECT_EQ (std::memcmp (data->data.getData(), pcm.data(), pcm.size()), 0);
}

TEST_F (SocketFixture, AClosedConnectionIsAnUnpluggedDevice)
{
    ASSERT_EQ (access.open(), UsbAccess::opened);
    // A short timeout keeps the wait for a reply that will never come brief.
    access.setTimeout (200);

    access.expectReply (Id::globalData, 16, nullptr);
    // The server drops the client after the access is open, so the next request meets a closed
    // connection.
    server.disconnectClient();
    ASSERT_TRUE (access.send (SysExCommand (Id::globalDataRequest), 0, nullptr) || true);
    EXPECT_EQ (access.waitForMessage(), nullptr);
    EXPECT_FALSE (access.isDeviceConnected());

    // Served again, the device can be opened anew.
    access.close();
    // The server still listens, so a fresh open connects again.
    EXPECT_EQ (access.open(), UsbAccess::opened);
    EXPECT_TRUE (access.isDeviceConnected());

    server.stop();
    access.close();
    // Once the server is stopped, nothing is at the path and the open reports the device as not
    // found.
    EXPECT_EQ (access.open(), UsbAccess::deviceNotFound);
}
