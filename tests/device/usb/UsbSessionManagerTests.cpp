// The session manager over libusb: hot-plug reaches it and the connection
// indicator's message, and the port is held only while it is used.
#include "UsbTestSupport.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "device/transport/DeviceChangeNotifier.h"
#include "device/sessions/DeviceInquiry.h"
#include "device/sessions/UsbSessionManager.h"

using namespace UsbTestSupport;

namespace
{
// Collects the integer argument of each session-manager broadcast in arrival order; in these tests
// 1 marks an arrival and 0 a removal.
struct PresenceLog : juce::MessageListener
{
    std::vector<int> arguments;

    void handleMessage (const juce::Message& message) override
    {
        // Every other message is ignored, so the log holds only the indicator's sequence and can
        // be compared whole.
        if (auto* m = dynamic_cast<const BroadcastMessage*> (&message); m != nullptr && m->id == MessageIds::sessionManagerEvent)
            arguments.push_back (m->intArgument);
    }
};

struct UsbManager : UsbFixture
{
    UsbManager()
    {
        MessageEngine::getInstance()->addListener (&presence);
        // Creates the notifier before the manager. The destructor undoes these steps in reverse:
        // it resets the manager first, then releases the notifier, then the engine.
        DeviceChangeNotifier::getInstance();
        manager = std::make_unique<UsbSessionManager>();
    }

    ~UsbManager() override
    {
        manager.reset();
        DeviceChangeNotifier::releaseInstance();
        MessageEngine::getInstance()->removeListener (&presence);
        MessageEngine::releaseInstance();
    }

    bool heard (std::vector<int> expected)
    {
        // Dispatches messages until the log equals the expected sequence exactly, for at most 5000
        // ms. An extra or repeated event therefore fails the check.
        return TestSupport::dispatchUntil ([&] { return presence.arguments == expected; }, 5000);
    }

    bool runInquiry()
    {
        auto session = std::make_unique<DeviceInquiry>();
        auto* running = session.get();
        if (! manager->startSession (std::move (session)))
            return false;
        // The session runs on its own thread. Messages are dispatched until that thread ends, and
        // an empty error key then means success.
        TestSupport::dispatchUntil ([&] { return ! running->isThreadRunning(); });
        return running->getErrorKey().isEmpty();
    }

    PresenceLog presence;
    std::unique_ptr<UsbSessionManager> manager;
};
}

TEST_F (UsbManager, ArrivalAndRemovalReachTheManagerAndAReplugAtANewAddressIsFound)
{
    EXPECT_FALSE (manager->isDeviceConnected());

    plug();
    ASSERT_TRUE (heard ({ 1 }));
    EXPECT_TRUE (manager->isDeviceConnected());
    // Only sessions open the port. Hot-plug alone must not claim the device.
    EXPECT_FALSE (manager->isPortOpen()) << "arriving takes nothing from other programs";
    const int firstAddress = bus.getAddress (*emulation);

    bus.unplug (*emulation);
    ASSERT_TRUE (heard ({ 1, 0 }));
    EXPECT_FALSE (manager->isDeviceConnected());

    plug();
    ASSERT_TRUE (heard ({ 1, 0, 1 }));
    // The bus gives a replugged device a new address, so the manager has to find it again rather
    // than reuse the old handle.
    EXPECT_NE (bus.getAddress (*emulation), firstAddress);
    EXPECT_TRUE (runInquiry());
}

TEST_F (UsbManager, ThePortIsHeldForASessionOrABurstOfChangesAndLetGoWhenIdle)
{
    plug();
    ASSERT_TRUE (heard ({ 1 }));

    ASSERT_TRUE (runInquiry());
    EXPECT_TRUE (emulation->isClaimed (UsbPlovaraEmulation::streamInterface));
    // After the session, the claim on the stream interface must be released by itself within 4000
    // ms, and both interfaces must get the sound driver back.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return ! emulation->isClaimed (UsbPlovaraEmulation::streamInterface); }, 4000));
    EXPECT_EQ (emulation->getKernelDriver (0), UsbPlovaraEmulation::soundDriver);
    EXPECT_EQ (emulation->getKernelDriver (1), UsbPlovaraEmulation::soundDriver);
    EXPECT_TRUE (manager->isDeviceConnected()) << "the indicator follows the device, not the claim";

    const int claimsBefore = emulation->getClaimCount();
    for (int value = 0; value < 5; ++value)
        manager->sendParameterChange (0x50, 2, value);
    // Five changes sent back to back share one claim, so the count rises by exactly one.
    EXPECT_EQ (emulation->getClaimCount(), claimsBefore + 1) << "one claim for the burst";
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return ! emulation->isClaimed (UsbPlovaraEmulation::streamInterface); }, 4000));

    int changes = 0;
    for (auto& message : device->getReceivedMessages())
        changes += message.messageId == SysExCommand::parameterChange ? 1 : 0;
    EXPECT_EQ (changes, 5);
}
