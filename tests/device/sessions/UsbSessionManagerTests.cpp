/*
 * Runs UsbSessionManager against a virtual device on a virtual USB bus. It checks that sessions
 * run one at a time, report started, progress, status and finished through the message thread, can
 * be cancelled, and fail with the right error keys. RelayLog records the listener calls and
 * BroadcastLog records the manager's connect and disconnect broadcasts. RepeatedSampleFetch is a
 * session that keeps fetching until told to stop, which gives the tests a long transfer to refuse,
 * cancel or unplug. ManagerFixture creates the message engine, the device change notifier and the
 * manager in that order and tears them down in reverse.
 */
#include "device/DeviceTestSupport.h"

#include "app/Exception.h"
#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "device/sessions/DeviceInquiry.h"
#include "device/sessions/UsbSessionManager.h"

#include <atomic>
#include <thread>

using namespace DeviceTestSupport;
using Id = SysExCommand::MessageId;

namespace
{
// Records what the manager relays, and on which thread.
struct RelayLog : UsbSessionListener
{
    std::vector<juce::String> events;
    // Starts true and is combined with each event's thread check, so a single call from another
    // thread leaves it false for good.
    bool allOnMessageThread = true;
    std::vector<double> progress;
    // Counted across all sessions of a test; waitForFinish waits on this total.
    int finished = 0;
    bool lastResult = false;

    void note (const juce::String& event)
    {
        allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        events.push_back (event);
    }

    void sessionStarted (UsbSession*) override { note ("started"); }
    void sessionProgress (UsbSession*, double fraction) override
    {
        note ("progress");
        progress.push_back (fraction);
    }
    void sessionStatus (UsbSession*, const juce::String& text) override { note ("status " + text); }
    void sessionFinished (UsbSession*, bool success) override
    {
        note (success ? "finished ok" : "finished failed");
        ++finished;
        lastResult = success;
    }
};

// Keeps the integer argument of each sessionManagerEvent broadcast; the tests expect 0 when the
// device leaves and 1 when it arrives.
struct BroadcastLog : juce::MessageListener
{
    std::vector<int> arguments;

    void handleMessage (const juce::Message& message) override
    {
        if (auto* m = dynamic_cast<const BroadcastMessage*> (&message); m != nullptr && m->id == MessageIds::sessionManagerEvent)
            arguments.push_back (m->intArgument);
    }
};

// Fetches sample 0 over and over until stopped, as a transfer of many items.
struct RepeatedSampleFetch : UsbSession, UsbAccessCallback
{
    // Atomic because the session thread increments it while the test reads it on the message
    // thread.
    std::atomic<int> itemsDone { 0 };

    // Left empty: progress is reported once per fetched item from execute().
    void transferProgress (UsbAccess&, int, double, bool) override {}

    bool execute() override
    {
        auto* access = getCurrentAccess();
        // Every wait in the loop uses the session's reply timeout, which some tests shorten and
        // one lengthens.
        access->setTimeout (getReplyTimeout());

        while (! shouldStop())
        {
            SysExCommand header (Id::sampleHeaderRequest);
            access->expectReplies ({ Id::sampleHeader }, this);
            access->send (header, 0, nullptr);
            auto reply = access->waitForMessage();

            // 65536 matches the size of the PCM data the fixture stores for sample 0.
            access->expectReply (Id::sampleData, 65536, this);
            access->send (SysExCommand (Id::sampleDataRequest), 0, nullptr);
            auto data = access->waitForMessage();

            // Both replies are checked only after both waits, so the data request is sent even
            // when the header reply is missing.
            if (reply == nullptr || data == nullptr)
            {
                setErrorKey ("Error_UsbTimeout");
                access->stop();
                return false;
            }

            // Progress approaches 1 but never reaches it: after one item it is 1 - 1/2 = 0.5,
            // after two 1 - 1/3, about 0.67.
            setProgress (1.0 - 1.0 / (++itemsDone + 1));
        }

        // A stop request ends the loop only between items, so the item already under way completes
        // and the session succeeds.
        access->stop();
        return true;
    }
};

struct ManagerFixture : VirtualDeviceFixture
{
    ManagerFixture()
    {
        // The engine and notifier instances have to exist before the manager is created, and the
        // destructor releases them only after the manager is gone.
        engine = MessageEngine::getInstance();
        engine->addListener (&broadcasts);
        DeviceChangeNotifier::getInstance();
        manager = std::make_unique<UsbSessionManager>();
        // The virtual port kind makes the manager open the device on the virtual bus.
        manager->setPortKind (UsbSessionManager::virtualPort);
        manager->addListener (&log);

        // Sample 0 gets a header and 64 KiB of zeroed PCM, so the header and data requests of
        // RepeatedSampleFetch have something to return.
        auto bank = device->getBank (0);
        bank.samples[0].header = { 0x00, 0x00, 0x01, 0x00, 0xb0, 0x04, 0x01, 0xff };
        bank.samples[0].pcm.setSize (65536, true);
        device->setBank (0, bank);
    }

    ~ManagerFixture() override
    {
        manager->removeListener (&log);
        manager.reset();
        DeviceChangeNotifier::releaseInstance();
        engine->removeListener (&broadcasts);
        MessageEngine::releaseInstance();
    }

    // Reads the current faults, changes them and writes them back, so fields the lambda does not
    // touch keep their values.
    void setFaults (std::function<void (VirtualPlovara::Faults&)> change)
    {
        auto faults = device->getFaults();
        change (faults);
        device->setFaults (faults);
    }

    // The manager takes ownership; the raw pointer stays usable after the session finishes, and
    // nullptr means the manager refused the session.
    template <typename SessionType>
    SessionType* start (std::unique_ptr<SessionType> session)
    {
        auto* raw = session.get();
        return manager->startSession (std::move (session)) ? raw : nullptr;
    }

    // Pumps the message loop until the given number of finished reports have arrived or 10000 has
    // passed.
    bool waitForFinish (int count = 1)
    {
        return TestSupport::dispatchUntil ([&] { return log.finished >= count; }, 10000);
    }

    // Counts the parameterChange messages the device has received since the test began.
    int parameterChangesSeen() const
    {
        int count = 0;
        for (auto& message : device->getReceivedMessages())
            count += message.messageId == Id::parameterChange ? 1 : 0;
        return count;
    }

    MessageEngine* engine = nullptr;
    BroadcastLog broadcasts;
    RelayLog log;
    std::unique_ptr<UsbSessionManager> manager;
};
}

TEST_F (ManagerFixture, AnInquiryReportsThroughTheMessageThread)
{
    auto* inquiry = start (std::make_unique<DeviceInquiry>());
    ASSERT_NE (inquiry, nullptr);
    ASSERT_TRUE (waitForFinish());

    EXPECT_TRUE (log.lastResult);
    EXPECT_TRUE (log.allOnMessageThread);
    // Exactly one progress report arrives, and status text is never sent.
    EXPECT_EQ (log.events, (std::vector<juce::String> { "started", "progress", "finished ok" }));
    ASSERT_FALSE (log.progress.empty());
    EXPECT_EQ (log.progress.back(), 1.0);
    EXPECT_EQ (inquiry->getChannel(), 0);
    EXPECT_EQ (inquiry->getFamilyCode(), 0x7f);
    EXPECT_TRUE (inquiry->getErrorKey().isEmpty());
    EXPECT_TRUE (manager->isDeviceConnected());
}

TEST_F (ManagerFixture, ASecondSessionIsRefusedWhileOneRuns)
{
    auto* running = start (std::make_unique<RepeatedSampleFetch>());
    ASSERT_NE (running, nullptr);
    // Waiting for one fetched item makes sure the session is inside its loop before the second
    // start is tried.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return running->itemsDone > 0; }));

    EXPECT_FALSE (manager->startSession (std::make_unique<DeviceInquiry>()));
    EXPECT_EQ (manager->getCurrentSession(), running);

    // Cancelled with time to spare, the item in progress completes and the
    // session ends of itself.
    manager->cancelSession (5000);
    ASSERT_TRUE (waitForFinish());
    EXPECT_TRUE (log.lastResult);
    EXPECT_EQ (log.finished, 1);
    EXPECT_FALSE (running->isRunning());
}

TEST_F (ManagerFixture, AnAbandonedSessionEndsAtOnceAndFreesTheDevice)
{
    // A 300 delay per reply against a 10000 reply timeout keeps the session waiting when the 50
    // grace period of the cancel runs out.
    setFaults ([] (auto& f) { f.replyDelayMs = 300; });
    auto session = std::make_unique<RepeatedSampleFetch>();
    session->setReplyTimeout (10000);
    ASSERT_NE (start (std::move (session)), nullptr);
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return ! log.events.empty(); }));

    manager->cancelSession (50);
    ASSERT_TRUE (waitForFinish());
    EXPECT_FALSE (log.lastResult);
    // After finishing, the manager still hands out the abandoned session, though it no longer
    // runs.
    EXPECT_FALSE (manager->getCurrentSession()->isRunning());

    // The reply the device still owed the abandoned session may reach the
    // next request first and fail it; the one after that must succeed.
    setFaults ([] (auto& f) { f.replyDelayMs = 0; });
    auto* inquiry = start (std::make_unique<DeviceInquiry>());
    ASSERT_NE (inquiry, nullptr);
    ASSERT_TRUE (waitForFinish (2));
    EXPECT_EQ (log.finished, 2) << "the abandoned session was reported finished once";

    // The inquiry counts as failed only with this key; a new inquiry must then succeed.
    if (! log.lastResult)
    {
        EXPECT_EQ (inquiry->getErrorKey(), "Error_UsbFailedToReceiveDeviceInquiryReply");
        inquiry = start (std::make_unique<DeviceInquiry>());
        ASSERT_NE (inquiry, nullptr);
        ASSERT_TRUE (waitForFinish (3));
    }
    EXPECT_TRUE (log.lastResult) << inquiry->getErrorKey();
}

TEST_F (ManagerFixture, FailuresCarryTheirKeys)
{
    setFaults ([] (auto& f) { f.dropReplies = 1; });
    auto timingOut = std::make_unique<DeviceInquiry>();
    // A timeout of 100 keeps the dropped reply from stalling the test.
    timingOut->setReplyTimeout (100);
    auto* first = start (std::move (timingOut));
    ASSERT_TRUE (waitForFinish());
    EXPECT_FALSE (log.lastResult);
    EXPECT_EQ (first->getErrorKey(), "Error_UsbTimeout");

    setFaults ([] (auto& f) { f.foreignFamily = true; });
    auto* second = start (std::make_unique<DeviceInquiry>());
    ASSERT_TRUE (waitForFinish (2));
    EXPECT_EQ (second->getErrorKey(), "Error_UsbTargetDeviceIsNotPlovara");
}

TEST_F (ManagerFixture, OpeningThePortThrowsTheReason)
{
    // Another program holds the device's pipes.
    openAccess();
    try
    {
        manager->openPort();
        FAIL() << "the device is in use";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_UsbFailedToOpenDevice");
    }
    access.close();

    VirtualUsbBus::getInstance().unplug (*device);
    try
    {
        // With no device on the bus, starting a session throws instead of returning false.
        manager->startSession (std::make_unique<DeviceInquiry>());
        FAIL() << "no device";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ (e.getMessageKey(), "Error_UsbDeviceNotFound");
    }

    // The socket port kind is refused here; afterwards there is no access, so the port cannot be
    // opened.
    EXPECT_FALSE (manager->setPortKind (UsbSessionManager::socketPort));
    EXPECT_EQ (manager->getAccess(), nullptr);
    EXPECT_FALSE (manager->openPort());
}

TEST_F (ManagerFixture, ParameterChangesGoOnlyWhileNoSessionRuns)
{
    EXPECT_FALSE (manager->isPortOpen());
    // The change opens the port itself, and parameter 25 of sample 16 is expected at index 24 of
    // sample 0's parameters.
    manager->sendParameterChange (16, 25, 3);
    EXPECT_EQ (parameterChangesSeen(), 1) << "the change takes the port";
    EXPECT_TRUE (manager->isPortOpen());
    EXPECT_EQ (device->getBank (0).samples[0].parameters[24], 3);

    auto* running = start (std::make_unique<RepeatedSampleFetch>());
    ASSERT_NE (running, nullptr);
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return running->itemsDone > 0; }));
    // A change made while a session runs is dropped, not queued: the count stays at one after the
    // session ends.
    manager->sendParameterChange (16, 25, 4);
    manager->cancelSession (5000);
    ASSERT_TRUE (waitForFinish());
    EXPECT_EQ (parameterChangesSeen(), 1);

    // When the first setting returns false, changes are not sent at all.
    manager->setParameterChangeSettings ([] { return false; }, [] { return 0; });
    manager->sendParameterChange (16, 25, 5);
    EXPECT_EQ (parameterChangesSeen(), 1);

    // The change goes on the channel the device listens on.
    auto global = device->getGlobalData();
    // The device's channel and the channel the manager is told to use are both set to 9, so the
    // change is accepted and stored.
    global[1] = 9;
    device->setGlobalData (global);
    manager->setParameterChangeSettings ([] { return true; }, [] { return 9; });
    manager->sendParameterChange (16, 25, 6);
    EXPECT_EQ (device->getBank (0).samples[0].parameters[24], 6);
}

TEST_F (ManagerFixture, ComingAndGoingIsAnnouncedAndAnArrivingDeviceIsLeftFree)
{
    ASSERT_TRUE (manager->openPort());
    EXPECT_TRUE (manager->isDeviceConnected());

    VirtualUsbBus::getInstance().unplug (*device);
    // Unplugging closes the port and access and clears the connected state; the broadcast arrives
    // through the message loop.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return broadcasts.arguments.size() >= 1; }));
    EXPECT_FALSE (manager->isPortOpen());
    EXPECT_FALSE (manager->getAccess()->isOpen());
    EXPECT_FALSE (manager->isDeviceConnected());

    VirtualUsbBus::getInstance().plug (device);
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return broadcasts.arguments.size() >= 2; }));
    EXPECT_EQ (broadcasts.arguments, (std::vector<int> { 0, 1 }));
    // After the device returns the manager reports it connected but leaves the port closed.
    EXPECT_FALSE (manager->isPortOpen()) << "the device's ports stay free for other programs";
    EXPECT_TRUE (manager->isDeviceConnected()) << "the indicator follows the device";
}

TEST_F (ManagerFixture, UnpluggingDuringATransferEndsInATimeout)
{
    auto session = std::make_unique<RepeatedSampleFetch>();
    // A 200 reply timeout keeps the wait after the unplug short.
    session->setReplyTimeout (200);
    auto* running = start (std::move (session));
    ASSERT_NE (running, nullptr);
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return running->itemsDone > 0; }));

    // The device drops off the bus partway through a later item, and the missing reply ends the
    // session with a timeout.
    setFaults ([] (auto& f) { f.unplugAfterBytes = 1000; });
    ASSERT_TRUE (waitForFinish());
    EXPECT_FALSE (log.lastResult);
    EXPECT_EQ (running->getErrorKey(), "Error_UsbTimeout");
}

TEST (DeviceChangeNotifier, TellsItsListenersInOrderOnTheMessageThread)
{
    struct Listener : DeviceChangeNotifierListener
    {
        Listener (std::vector<int>& journal, int number) : log (journal), id (number) {}
        void deviceChanged() override
        {
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            log.push_back (id);
        }
        std::vector<int>& log;
        int id;
        bool onMessageThread = false;
    };

    auto* notifier = DeviceChangeNotifier::getInstance();
    std::vector<int> log;
    Listener first (log, 1), second (log, 2);
    notifier->addListener (&second);
    // Listeners are called in the order they were added, so second, added first, is told first.
    notifier->addListener (&first);

    auto device = std::make_shared<VirtualPlovara>();
    // The device is plugged from another thread, yet both listeners are called on the message
    // thread.
    std::thread plugger ([&] { VirtualUsbBus::getInstance().plug (device); });
    plugger.join();
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return log.size() >= 2; }));
    EXPECT_EQ (log, (std::vector<int> { 2, 1 }));
    EXPECT_TRUE (first.onMessageThread && second.onMessageThread);

    notifier->removeListener (&second);
    // After second is removed, only first is told of the unplug.
    VirtualUsbBus::getInstance().unplug (*device);
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return log.size() >= 3; }));
    EXPECT_EQ (log.back(), 1);

    notifier->removeListener (&first);
    DeviceChangeNotifier::releaseInstance();
}
