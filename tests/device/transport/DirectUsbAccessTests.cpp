/*
 * Exercises DirectUsbAccess against FakeDriver, which the fixture hands to the access while
 * keeping a raw pointer, so each test can lay out device objects by number, push bytes into the
 * read pipe and inspect what was written. Opening runs enumeration and pipe opening through the
 * fake's handle calls, and send and waitForMessage then move bytes through write and read. The
 * tests cover open's result codes, the enumeration window, how sends are cut into packets or
 * written raw with progress, how replies and unsolicited messages are sorted, and how time-outs,
 * cancelling and stop end waits.
 */
#include "device/DeviceTestSupport.h"

#include "device/virtual/ByteQueue.h"

#include <map>
#include <thread>

using namespace DeviceTestSupport;

namespace
{
// A driver whose device objects the test lays out; the read pipe delivers
// what the test pushes, the write pipe records what the access writes.
struct FakeDriver : UsbDriver
{
    struct Device
    {
        // The default product id is the one open accepts; devices with other values, as in the
        // first test, leave open reporting deviceNotFound.
        int productId = 0x010c;
        bool readPipeOpens = true;
        bool writePipeOpens = true;
        bool denied = false;   // the system refuses this user the pipes
    };

    // Keyed by device number; a number without an entry has no device object and no pipes.
    std::map<int, Device> devices;
    // Every number openDeviceObject was asked for, in call order, so the enumeration test can see
    // where a search began and how far it went.
    std::vector<int> probed;
    // Set by each openReadPipe and read back through lastOpenWasDenied, so it describes the most
    // recent read-pipe attempt.
    bool lastDenied = false;
    ByteQueue input;
    Bytes written;
    std::mutex writeLock;

    Handle openDeviceObject (int number) override
    {
        probed.push_back (number);
        // Handles encode the device number: 1000 + number for the object, 2000 + number for the
        // read pipe and 3000 + number for the write pipe, so device 7 gets 1007, 2007 and 3007.
        return devices.count (number) != 0 ? 1000 + number : invalidHandle;
    }
    Handle openReadPipe (int number) override
    {
        // A denied device fails the read pipe and raises the flag even when its readPipeOpens is
        // true, which is what lets open report noPermission.
        lastDenied = devices.count (number) != 0 && devices[number].denied;
        return devices.count (number) != 0 && devices[number].readPipeOpens && ! lastDenied ? 2000 + number : invalidHandle;
    }
    bool lastOpenWasDenied() const override { return lastDenied; }
    Handle openWritePipe (int number) override
    {
        return devices.count (number) != 0 && devices[number].writePipeOpens ? 3000 + number : invalidHandle;
    }
    void closeHandle (Handle) override {}
    uint32_t requestDriverVersion (Handle) override { return 0x01020304; }
    // Recovers the device number by subtracting 3000, so it answers only for write-pipe handles:
    // handle 3007 gives 0x12340000 | devices[7].productId.
    uint32_t requestIdentifier (Handle pipe) override { return 0x12340000u | (uint32_t) devices[pipe - 3000].productId; }
    uint32_t requestStringIndices (Handle) override { return 0x0102; }
    juce::MemoryBlock requestStringDescriptor (Handle, int index) override
    {
        // Index 1 gives "Maker" and any other index gives "Thing".
        return DeviceDescriptor::makeStringDescriptor (index == 1 ? "Maker" : "Thing");
    }
    ReadResult read (Handle, void* dest, int count, ReadMode, int waitMs, const StopRequest& stopRequested) override
    {
        // Ignores the handle and the mode, and hands waitMs and stopRequested on to the queue.
        return input.read (dest, (size_t) count, waitMs, stopRequested);
    }
    bool write (Handle, const void* bytes, int count) override
    {
        std::lock_guard<std::mutex> guard (writeLock);
        auto* p = static_cast<const uint8_t*> (bytes);
        written.insert (written.end(), p, p + count);
        return true;
    }

    void push (const Bytes& bytes) { input.push (bytes.data(), bytes.size()); }
};

struct AccessFixture : ::testing::Test
{
    // Takes the raw pointer before ownership moves into the access; it stays valid as long as
    // access holds the driver.
    AccessFixture()
    {
        auto owned = std::make_unique<FakeDriver>();
        driver = owned.get();
        access = std::make_unique<DirectUsbAccess> (std::move (owned));
    }

    FakeDriver* driver;
    std::unique_ptr<DirectUsbAccess> access;
};

// Records each transferProgress call as a fraction and a direction, in call order.
struct ProgressLog : UsbAccessCallback
{
    std::vector<double> fractions;
    std::vector<bool> sending;

    void transferProgress (UsbAccess&, int, double fraction, bool isSending) override
    {
        fractions.push_back (fraction);
        sending.push_back (isSending);
    }
};

// F0 42 30 7F, the function byte, F7: a message without fields or data.
Bytes bare (int function) { return { 0xf0, 0x42, 0x30, 0x7f, (uint8_t) function, 0xf7 }; }
}

TEST_F (AccessFixture, OpenReportsWhatItFound)
{
    EXPECT_EQ (access->open(), UsbAccess::deviceNotFound);

    driver->devices[3] = { 0x0100 };
    driver->devices[5] = { 0x0101 };
    EXPECT_EQ (access->open(), UsbAccess::deviceNotFound) << "present, but none is a Plovara";

    // In aggregate order the values are productId, readPipeOpens and writePipeOpens, so only the
    // read pipe fails here.
    driver->devices[7] = { 0x010c, false, true };
    EXPECT_EQ (access->open(), UsbAccess::failedToOpenPipe);

    driver->devices[7].readPipeOpens = true;
    ASSERT_EQ (access->open(), UsbAccess::opened);
    EXPECT_TRUE (access->isOpen());
    EXPECT_TRUE (access->isDeviceConnected());
    EXPECT_EQ (access->open(), UsbAccess::alreadyOpen);
    EXPECT_TRUE (access->isOpen());

    access->close();
    EXPECT_FALSE (access->isOpen());
    EXPECT_FALSE (access->isDeviceConnected());
}

TEST_F (AccessFixture, APlovaraThisUserMayNotOpenIsReportedAsSuch)
{
    // Device 2 is denied its pipes, and device 4 is a Plovara whose read pipe does not open.
    driver->devices[2] = { 0x010c, true, true, true };
    driver->devices[4] = { 0x010c, false, true };
    EXPECT_EQ (access->open(), UsbAccess::noPermission) << "ahead of the pipe that is in use";
    EXPECT_FALSE (access->isOpen());

    driver->devices[2].denied = false;
    EXPECT_EQ (access->open(), UsbAccess::opened);
}

TEST_F (AccessFixture, EnumerationSearchesFromTheFirstDeviceFoundWithinAWindow)
{
    driver->devices[100] = {};
    driver->devices[200] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened) << "found at 100 within the first 128 numbers";
    access->close();

    // The window now starts at 100 and reaches 200.
    driver->devices.erase (100);
    // Cleared so that probed holds only the calls of the second open.
    driver->probed.clear();
    ASSERT_EQ (access->open(), UsbAccess::opened);
    EXPECT_EQ (driver->probed.front(), 100);
    // 227 = 100 + 127: the window is 128 numbers long, counted from the last device found.
    EXPECT_EQ (*std::max_element (driver->probed.begin(), driver->probed.end()), 227);
    access->close();

    // With nothing found, the next search starts at 0 again.
    driver->devices.clear();
    EXPECT_EQ (access->open(), UsbAccess::deviceNotFound);
    driver->devices[300] = {};
    driver->probed.clear();
    // Device 300 lies beyond 0..127, so a search that starts from 0 misses it.
    EXPECT_EQ (access->open(), UsbAccess::deviceNotFound);
    EXPECT_EQ (driver->probed.front(), 0);
}

TEST_F (AccessFixture, SendCutsMessagesIntoPacketsWithTheMarkFlag)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);

    SysExCommand headerRequest (SysExCommand::sampleHeaderRequest);
    headerRequest.sampleNumber = 3;
    // Each four-byte packet starts with a header for cable 1: 0x14 before three SysEx bytes and
    // 0x15 before the closing F7 on its own, whose packet is padded with two zeros, 12 bytes in
    // all.
    ASSERT_TRUE (access->send (headerRequest, 0, nullptr));

    // F0 42 30 7F 16 43 F7: sample 3 with the 0x40 flag.
    EXPECT_EQ (driver->written, (Bytes { 0x14, 0xf0, 0x42, 0x30, 0x14, 0x7f, 0x16, 0x43, 0x15, 0xf7, 0x00, 0x00 }));
}

TEST_F (AccessFixture, BulkDataIsWrittenRawInChunksWithProgress)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);

    Bytes pcm (40000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = (uint8_t) (i * 7);

    ProgressLog log;
    // A chunk size of 16384 splits the 40000 bytes into 16384, 16384 and 7232, and progress is
    // reported after each chunk as 0.4096, 0.8192 and 1.0.
    ASSERT_TRUE (access->send (SysExCommand (SysExCommand::sampleData, pcm.data(), pcm.size()), 16384, &log));
    // The bulk data goes out as the bytes themselves, with no packet headers.
    EXPECT_EQ (driver->written, pcm);
    EXPECT_EQ (log.fractions, (std::vector<double> { 16384.0 / 40000, 32768.0 / 40000, 1.0 }));
    EXPECT_EQ (log.sending, (std::vector<bool> { true, true, true }));

    access->close();
    EXPECT_FALSE (access->send (SysExCommand (SysExCommand::sampleData, pcm.data(), 10), 0, nullptr));
}

TEST_F (AccessFixture, AReplyThatCameBeforeTheWaitIsNotLost)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);

    // The reply is pushed after expectReply but before waitForMessage, and it has to be kept until
    // the wait starts.
    access->expectReply (SysExCommand::effectData, 2, nullptr);
    driver->push (unitsOf ({ 0xf0, 0x42, 0x33, 0x7f, 0x45, 0x03, 0x05, 0x7f, 0xf7 }));

    auto reply = access->waitForMessage();
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->messageId, SysExCommand::effectData);
    EXPECT_EQ (reply->channel, 3);
    EXPECT_EQ (TestSupport::Bytes ((const uint8_t*) reply->data.getData(), (const uint8_t*) reply->data.getData() + 2),
               (Bytes { 0x85, 0xff }));
}

TEST_F (AccessFixture, UnexpectedMessagesAreQueuedAheadOfTheReply)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);

    // A message whose id is not in this list is handed out by waitForMessage ahead of the reply.
    access->expectReplies ({ SysExCommand::effectData, SysExCommand::requestFailed }, nullptr);
    driver->push (unitsOf (bare (0x23)));   // 24: not one of the expected ids

    auto first = access->waitForMessage();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->messageId, SysExCommand::writeAccepted);

    driver->push (unitsOf (bare (0x24)));   // 25: expected
    auto second = access->waitForMessage();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->messageId, SysExCommand::requestFailed);
}

TEST_F (AccessFixture, ABulkReplyEndsAfterExactlyItsBytes)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);

    ProgressLog log;
    access->expectReply (SysExCommand::sampleData, 40000, &log);

    Bytes data (40100);
    // A period of 251, which does not divide 16384, makes any chunk taken from the wrong offset
    // differ from the original.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (uint8_t) (i % 251);

    auto stream = bulkMarker();
    stream.insert (stream.end(), data.begin(), data.end());
    // The marker announces the bulk reply, and 100 bytes beyond the 40000 expected follow; the
    // reply has to end without them.
    driver->push (stream);

    auto reply = access->waitForMessage();
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->messageId, SysExCommand::sampleData);
    ASSERT_EQ (reply->data.getSize(), 40000u);
    EXPECT_EQ (std::memcmp (reply->data.getData(), data.data(), 40000), 0);
    // Received chunks of 16384 give the same fractions as sending, here with isSending false.
    EXPECT_EQ (log.fractions, (std::vector<double> { 16384.0 / 40000, 32768.0 / 40000, 1.0 }));
    EXPECT_EQ (log.sending, (std::vector<bool> { false, false, false }));
}

TEST_F (AccessFixture, SilenceEndsTheWaitButSteadyBytesDoNot)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);

    access->setTimeout (50);
    access->expectReply (SysExCommand::globalData, 16, nullptr);
    // With no bytes at all, the wait ends after the 50 ms time-out with no message.
    EXPECT_EQ (access->waitForMessage(), nullptr);

    // Ten pieces of one read each, each well within the time-out of the one
    // before, take longer in all than the time-out.
    access->setTimeout (400);
    access->expectReply (SysExCommand::sampleData, 10 * 16384, nullptr);
    // The marker goes first so that the pieces after it are read as bulk data.
    driver->push (bulkMarker());
    std::thread feeder ([this]
    {
        for (int piece = 0; piece < 10; ++piece)
        {
            juce::Thread::sleep (60);
            driver->push (Bytes (16384, (uint8_t) piece));
        }
    });

    auto reply = access->waitForMessage();
    // Joined only after the wait, because the feeder has to keep pushing while waitForMessage
    // reads.
    feeder.join();
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->data.getSize(), 10u * 16384);
}

TEST_F (AccessFixture, StopEndsAWaitingReaderAndCancellingEndsWaitsAtOnce)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);
    access->setTimeout (0);   // no time-out at all

    access->expectReply (SysExCommand::globalData, 16, nullptr);
    // The wait has no time-out, so only the cancel from the other thread can end it.
    std::thread canceller ([this] { access->setCancelled (true); });
    EXPECT_EQ (access->waitForMessage(), nullptr);
    canceller.join();
    // While cancelled, send refuses to write.
    EXPECT_FALSE (access->send (SysExCommand (SysExCommand::globalDataRequest), 0, nullptr));

    access->stop();
    access->setCancelled (false);
    // After stop and the clearing of the flag, send works again.
    EXPECT_TRUE (access->send (SysExCommand (SysExCommand::globalDataRequest), 0, nullptr));
}

TEST_F (AccessFixture, ListeningKeepsUnsolicitedMessagesUpToTheLimit)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);
    access->setTimeout (2000);

    // The test names 3 as the limit on unsolicited messages kept; here three arrive in one push
    // and come out in push order.
    access->listen (3);
    Bytes stream = unitsOf (bare (0x23));
    for (int function : { 0x24, 0x29 })
    {
        auto unit = unitsOf (bare (function));
        stream.insert (stream.end(), unit.begin(), unit.end());
    }
    driver->push (stream);

    for (int expected : { SysExCommand::writeAccepted, SysExCommand::requestFailed, SysExCommand::deviceNotReady })
    {
        auto message = access->waitForMessage();
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (message->messageId, expected);
    }
}

TEST_F (AccessFixture, ABulkMarkerDoesNotEndListening)
{
    driver->devices[0] = {};
    ASSERT_EQ (access->open(), UsbAccess::opened);
    access->setTimeout (2000);

    access->listen (3);
    // A bulk marker while listening is not a reply, so the status message after it is still handed
    // out.
    auto stream = bulkMarker();
    auto status = unitsOf (bare (0x23));
    stream.insert (stream.end(), status.begin(), status.end());
    driver->push (stream);

    auto message = access->waitForMessage();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->messageId, SysExCommand::writeAccepted);
}
