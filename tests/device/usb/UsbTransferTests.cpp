// Transfers through libusb and usbdevfs against emulated Plovaras on the
// simulated bus: the program's own driver code, unchanged.
#include "UsbTestSupport.h"

#include "data/AllData.h"
#include "data/BankData.h"
#include "data/GlobalData.h"
#include "data/SampleData.h"
#include "data/SequenceData.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/BankWrite.h"
#include "device/sessions/DeviceInquiry.h"
#include "device/sessions/EffectTransfers.h"
#include "device/sessions/GlobalTransfers.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankWrite.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/SequenceTransfers.h"

using namespace UsbTestSupport;

namespace
{
// One bus setup for the parameterised transfer tests. `name` becomes the test's suffix.
struct BusKind
{
    const char* name;
    UsbPlovaraEmulation::Options options;
};

struct UsbItems : UsbFixture, ::testing::WithParamInterface<BusKind> {};

// Option order is highSpeed, zeroLengthPackets, vendorSpecific.
const BusKind busKinds[] = {
    { "FullSpeedMidi", {} },
    { "HighSpeedMidi", { true, false, false } },
    { "HighSpeedVendorWithZeroLengthPackets", { true, true, true } },
};

// Matches UsbPlovaraEmulation::getPacketSize: 512 bytes at high speed, else 64.
int packetSizeOf (const BusKind& kind) { return kind.options.highSpeed ? 512 : 64; }
}

// Whole packets, and one frame over, both ways: the device's memory and the
// program's copy stay the same byte for byte.
TEST_P (UsbItems, SamplesAndPatternsMakeTheRoundTrip)
{
    plug (GetParam().options);
    open();
    const int packet = packetSizeOf (GetParam());

    // Exactly eight packets, then one 2-byte frame over. At full speed that is 512 and 514 bytes,
    // giving 256 and 257 frames.
    for (int bytes : { 8 * packet, 8 * packet + 2 })
    {
        putSample (0, 3, bytes);
        SampleData received;
        SampleReceiveInternal receive (received, 3);
        ASSERT_EQ (run (receive), "") << bytes;
        ASSERT_EQ (received.getNumFrames(), bytes / 2);

        SampleWrite write (received, 4);
        ASSERT_EQ (run (write), "") << bytes;
        // The sample written back into slot 4 must equal slot 3, which it was read from.
        EXPECT_EQ (device->getBank (0).samples[4].pcm, device->getBank (0).samples[3].pcm) << bytes;
    }

    // Whole packets and one odd byte over. Patterns, unlike samples, need not be a whole number of
    // frames.
    for (int bytes : { 4 * packet, 4 * packet + 1 })
    {
        auto bank = device->getBank (0);
        bank.patterns[5] = VirtualPlovara::makeInitialPattern();
        // Growing the block zero-fills it. The last byte is then set to 0x5a so that a truncated
        // or padded transfer shows in the comparison.
        bank.patterns[5].setSize ((size_t) bytes, true);
        static_cast<uint8_t*> (bank.patterns[5].getData())[bytes - 1] = 0x5a;
        device->setBank (0, bank);

        SequenceData pattern;
        SequenceReceive receive (pattern, 5);
        ASSERT_EQ (run (receive), "") << bytes;
        ASSERT_EQ (pattern.getSize(), bytes);

        SequenceWrite write (pattern, 6);
        ASSERT_EQ (run (write), "") << bytes;
        EXPECT_EQ (device->getBank (0).patterns[6], bank.patterns[5]) << bytes;
    }
}

INSTANTIATE_TEST_SUITE_P (Buses, UsbItems, ::testing::ValuesIn (busKinds),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (UsbFixture, EffectGlobalDataAndTheCurrentBankArrive)
{
    plug();
    open();

    DeviceInquiry inquiry;
    // Runs an inquiry before the item transfers.
    ASSERT_EQ (run (inquiry), "");

    auto bank = device->getBank (2);
    bank.effect[0] = 9;
    bank.parameters[0] = 'Z';
    device->setBank (2, bank);
    device->setCurrentBank (2);
    putSample (2, 0, 3000);

    EffectReceive effect;
    ASSERT_EQ (run (effect), "");
    EXPECT_EQ (effect.getReceivedEffect().getImage()[0], 9);

    GlobalData global;
    GlobalReceive globalReceive (global);
    ASSERT_EQ (run (globalReceive), "");
    global.setField (GlobalData::globalMidiChannel, 3);
    GlobalWrite globalWrite (global);
    ASSERT_EQ (run (globalWrite), "");
    EXPECT_EQ (device->getMidiChannel(), 3);

    // Bank index -1 receives whichever bank is current, set to 2 above.
    BankReceive current (-1);
    ASSERT_EQ (run (current), "");
    // The 'Z' written into the first parameter byte shows as the bank name's first letter, proving
    // the current bank's data arrived.
    EXPECT_EQ (current.getReceivedBank().getName(), "ZNITBANK");
    // 3000 PCM bytes make 1500 two-byte frames.
    EXPECT_EQ (current.getReceivedBank().getSample (0).getNumFrames(), 1500);
}

TEST_F (UsbFixture, ABackupRestoredIntoASecondDeviceMakesItTheSame)
{
    plug();
    open();
    // Fills banks 0, 3 and 6, each in its own sample slot, with 4096, 4288 and 4480 bytes.
    for (int b = 0; b < 8; b += 3)
        putSample (b, b, 4096 + 64 * b);
    auto global = device->getGlobalData();
    global[5] = 0x33;
    device->setGlobalData (global);

    AllData backup;
    AllBankReceive receiveAll (backup);
    ASSERT_EQ (run (receiveAll), "");

    // The port is closed before the device leaves the bus, and reopened on the second device.
    access.close();
    bus.unplug (*emulation);
    auto second = std::make_shared<VirtualPlovara>();
    bus.plug (second);
    open();

    AllBankWrite writeAll (backup);
    ASSERT_EQ (run (writeAll), "");
    EXPECT_TRUE (second->hasSameStateAs (*device));
}

//==============================================================================
// A pulled cable ends the session at once with the key for a device that is
// gone, and closes the port; after replugging, the next session works.
TEST_F (UsbFixture, APulledCableEndsSampleReceiveBankWriteAndBackupAtOnce)
{
    plug();
    putSample (0, 1, 200000);
    putSample (1, 0, 400000);

    // For each session: it opens, arms the fault, and expects the disconnect key well under the
    // 5000 ms time-out with the port closed. It then replugs the same device with the fault set
    // back to -1 and checks that an inquiry succeeds.
    const auto pullAndReplug = [&] (UsbSession& session, std::function<void()> arm)
    {
        open();
        arm();
        EXPECT_EQ (run (session, 5000), "Error_UsbDeviceDisconnected");
        EXPECT_LT (lastRunSeconds, 2.0) << "not the time-out";
        EXPECT_FALSE (access.isOpen());
        // The bus removes the device as the fault fires, possibly after the session has returned,
        // so messages are dispatched until it is gone.
        EXPECT_TRUE (TestSupport::dispatchUntil ([&] { return ! bus.isPlugged (*emulation); }));

        setFaults ([] (auto& f) { f.unplugAfterBytes = -1; });
        emulation = bus.plug (device);
        open();
        DeviceInquiry inquiry;
        EXPECT_EQ (run (inquiry), "") << "the next session after replugging";
        access.close();
    };

    SampleData target;
    SampleReceiveInternal sampleReceive (target, 1);
    // The threshold falls inside the 200000-byte sample 1 of bank 0.
    pullAndReplug (sampleReceive, [&] { setFaults ([] (auto& f) { f.unplugAfterBytes = 64 * 3 + 100000; }); });

    BankData bank;
    bank.getSample (2).resize (2, 20000, 48000.0, false);
    BankWrite bankWrite (bank, 0);
    pullAndReplug (bankWrite, [&] { setFaults ([] (auto& f) { f.unplugAfterBytes = 64 * 6; }); });

    AllData backup;
    AllBankReceive backupSession (backup);
    // The threshold falls inside the 600000 sample bytes the backup must read.
    pullAndReplug (backupSession, [&] { setFaults ([] (auto& f) { f.unplugAfterBytes = 300000; }); });
}

TEST_F (UsbFixture, AStalledEndpointIsClearedAndTheTransferFailsCleanly)
{
    plug();
    open();

    // Each endpoint is stalled in turn, IN first. The stall must fail the session quickly, be
    // cleared, and leave the next inquiry working.
    for (auto endpoint : { UsbPlovaraEmulation::inEndpoint, UsbPlovaraEmulation::outEndpoint })
    {
        emulation->stallEndpoint (endpoint);
        DeviceInquiry stalled;
        EXPECT_NE (run (stalled), "");
        EXPECT_LT (lastRunSeconds, 1.0) << "failed at once, not by the time-out";
        EXPECT_FALSE (emulation->isHalted (endpoint)) << "the halt was cleared";

        DeviceInquiry next;
        EXPECT_EQ (run (next), "") << "the endpoint passes again";
    }
}

//==============================================================================
TEST_F (UsbFixture, KernelDriversAreDetachedAndAllGivenBack)
{
    plug();
    EXPECT_EQ (emulation->getKernelDriver (0), UsbPlovaraEmulation::soundDriver);
    EXPECT_EQ (emulation->getKernelDriver (1), UsbPlovaraEmulation::soundDriver);

    open();
    EXPECT_TRUE (emulation->isClaimed (UsbPlovaraEmulation::streamInterface));
    // Opening detaches the kernel driver from the stream interface it claims; closing gives back
    // both interfaces' drivers.
    EXPECT_EQ (emulation->getKernelDriver (UsbPlovaraEmulation::streamInterface), "");

    access.close();
    EXPECT_FALSE (emulation->isClaimed (UsbPlovaraEmulation::streamInterface));
    EXPECT_EQ (emulation->getKernelDriver (0), UsbPlovaraEmulation::soundDriver);
    EXPECT_EQ (emulation->getKernelDriver (1), UsbPlovaraEmulation::soundDriver);
}

// A device with the Plovara's product id that answers as another family, or
// not at all, is let go at once and not opened again until replugged.
TEST_F (UsbFixture, ALookAlikeIsLetGoAtOnceAndLeftAloneUntilReplugged)
{
    // The first look-alike answers as another family. The second never answers, since zero replies
    // are allowed before it goes silent.
    for (auto silent : { false, true })
    {
        device = std::make_shared<VirtualPlovara>();
        setFaults ([silent] (auto& f) { f.foreignFamily = ! silent; f.repliesUntilSilent = silent ? 0 : -1; });
        plug ({ false, false, false, 0x1234, "Another Maker", "Synth" });
        open();

        DeviceInquiry inquiry;
        // The 300 ms reply time-out keeps the silent case short.
        EXPECT_EQ (run (inquiry, 300), silent ? "Error_UsbTimeout" : "Error_UsbTargetDeviceIsNotPlovara");
        EXPECT_FALSE (access.isOpen());
        EXPECT_EQ (emulation->getKernelDriver (0), UsbPlovaraEmulation::soundDriver);
        EXPECT_EQ (emulation->getKernelDriver (1), UsbPlovaraEmulation::soundDriver);
        // The same look-alike is refused without another claim, so the claim count stays at the
        // single one from the first open.
        EXPECT_EQ (access.open(), UsbAccess::deviceNotFound);
        EXPECT_EQ (emulation->getClaimCount(), 1);

        bus.unplug (*emulation);
        plug ({ false, false, false, 0x1234, "Another Maker", "Synth" });
        // A replug makes it a new device, which may be opened again.
        EXPECT_EQ (access.open(), UsbAccess::opened) << "plugged in anew";
        access.close();
        bus.unplug (*emulation);
    }
}
