/*
 * Runs one of each of the nine item sessions under the same faults to check what they share: the
 * inquiry comes first, a foreign device stops a session right after it, silence times out, a
 * vanished device ends the session, and a willing device lets each reach full progress. makeAll
 * builds fresh sessions on every call, and they run in turn against the fixture's own sample,
 * pattern, global and effect targets.
 */
#include "device/sessions/ItemSessionTestSupport.h"

#include "device/sessions/EffectTransfers.h"
#include "device/sessions/GlobalTransfers.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/SequenceTransfers.h"

using namespace ItemSessionTestSupport;

namespace
{
// One of every item session, each with targets of its own.
struct EverySession : ItemSessionFixture
{
    std::vector<std::unique_ptr<ItemSession>> makeAll()
    {
        std::vector<std::unique_ptr<ItemSession>> sessions;
        // SampleReceive is the only one made without a target.
        sessions.push_back (std::make_unique<SampleReceive> (1));
        sessions.push_back (std::make_unique<SampleReceiveInternal> (sampleTarget, 1));
        sessions.push_back (std::make_unique<SampleWrite> (sampleTarget, 1));
        sessions.push_back (std::make_unique<SequenceReceive> (patternTarget, 1));
        sessions.push_back (std::make_unique<SequenceWrite> (patternTarget, 1));
        sessions.push_back (std::make_unique<GlobalReceive> (globalTarget));
        sessions.push_back (std::make_unique<GlobalWrite> (globalTarget));
        sessions.push_back (std::make_unique<EffectReceive>());
        sessions.push_back (std::make_unique<EffectWrite> (effectTarget));
        return sessions;
    }

    SampleData sampleTarget;
    SequenceData patternTarget;
    GlobalData globalTarget;
    EffectData effectTarget;
};
}

TEST_F (EverySession, AForeignDeviceEndsEverySessionBeforeItsFirstMessage)
{
    setFaults ([] (auto& f) { f.foreignFamily = true; });

    for (auto& session : makeAll())
    {
        EXPECT_EQ (runSession (*session), "Error_UsbTargetDeviceIsNotPlovara");
        // Only the inquiry went out, and progress never left zero.
        EXPECT_EQ (access.takeIds(), std::vector<int> { Id::deviceInquiryRequest });
        EXPECT_EQ (session->getProgress(), 0.0);
    }
}

TEST_F (EverySession, SilenceEndsInATimeoutAndAVanishedDeviceAtOnce)
{
    for (auto& session : makeAll())
    {
        setFaults ([] (auto& f) { f.dropReplies = 1; });
        EXPECT_EQ (runSession (*session, 100), "Error_UsbTimeout");
    }

    // The device goes away as it starts to answer.
    setFaults ([] (auto& f) { f.unplugAfterBytes = 0; });
    auto sessions = makeAll();
    // Only the first session, a SampleReceive, is run against the unplug.
    EXPECT_EQ (runSession (*sessions.front(), 100), "Error_UsbDeviceDisconnected");
}

TEST_F (EverySession, EveryoneSucceedsWithAWillingDeviceAndEndsAtFullProgress)
{
    for (auto& session : makeAll())
    {
        EXPECT_EQ (runSession (*session), "");
        EXPECT_EQ (session->getProgress(), 1.0);
        // Each session's traffic begins with the inquiry; draining it here keeps the next
        // session's check to its own messages.
        EXPECT_EQ (access.takeIds().front(), Id::deviceInquiryRequest);
    }
}
