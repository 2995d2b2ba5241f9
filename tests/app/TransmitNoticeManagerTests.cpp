/*
 * Tests TransmitNoticeManager, which keeps an on/off notice per sample slot and one for the
 * pattern set, and posts a transmitNoticesChanged broadcast through the MessageEngine singleton
 * when one is stored or cleared. NoticeFixture listens on that engine and counts those broadcasts.
 * deliveredNoticeMessages posts a sentinel and pumps the message loop until it arrives, so its
 * count covers everything posted since the previous call. The last two tests run without the
 * fixture, one of them with no engine at all.
 */
#include "TestSupport.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"

#include <gtest/gtest.h>

namespace
{
// Any id other than transmitNoticesChanged would do; it only marks the end of what was posted.
constexpr int sentinelId = 9999;

// Counts the broadcasts of message 18 that reach the engine's listeners.
struct NoticeFixture : ::testing::Test, juce::MessageListener
{
    NoticeFixture()
    {
        engine = MessageEngine::getInstance();
        engine->addListener (this);
    }

    ~NoticeFixture() override
    {
        engine->removeListener (this);
        // Releasing the engine here lets WorksWithoutAMessageEngine find none, as it asserts.
        MessageEngine::releaseInstance();
    }

    void handleMessage (const juce::Message& message) override
    {
        if (auto* m = dynamic_cast<const BroadcastMessage*> (&message))
        {
            noticesChanged += m->id == MessageIds::transmitNoticesChanged ? 1 : 0;
            sentinelArrived = sentinelArrived || m->id == sentinelId;
        }
    }

    // Everything posted so far, counted: the sentinel comes last.
    int deliveredNoticeMessages()
    {
        // Both counters are reset first, so each call counts only the posts since the previous
        // call: two stores followed by a call give 2.
        sentinelArrived = false;
        noticesChanged = 0;
        engine->post (sentinelId);
        EXPECT_TRUE (TestSupport::dispatchUntil ([this] { return sentinelArrived; }));
        return noticesChanged;
    }

    MessageEngine* engine = nullptr;
    int noticesChanged = 0;
    bool sentinelArrived = false;
    TransmitNoticeManager notices;
};
}

TEST_F (NoticeFixture, AllNoticesStartOff)
{
    for (int i = 0; i < TransmitNoticeManager::numSamples; ++i)
        EXPECT_FALSE (notices.getSampleNotice (i));
    EXPECT_FALSE (notices.getPatternSetNotice());
}

TEST_F (NoticeFixture, EveryStorePostsOneMessageEvenWithoutAChange)
{
    notices.setSampleNotice (35, true);
    EXPECT_TRUE (notices.getSampleNotice (35));
    EXPECT_FALSE (notices.getSampleNotice (34));
    EXPECT_EQ (deliveredNoticeMessages(), 1);

    // Neither store changes anything, since 35 is already on and the pattern notice is already
    // off, yet each one still posts.
    notices.setSampleNotice (35, true);
    notices.setPatternSetNotice (false);
    EXPECT_EQ (deliveredNoticeMessages(), 2);

    notices.setPatternSetNotice (true);
    EXPECT_TRUE (notices.getPatternSetNotice());
    EXPECT_EQ (deliveredNoticeMessages(), 1);
}

TEST_F (NoticeFixture, SampleIndicesOutsideTheBankAreIgnored)
{
    // 36 and -1 lie outside the bank, so nothing is stored and nothing is posted.
    notices.setSampleNotice (36, true);
    notices.setSampleNotice (-1, true);
    EXPECT_FALSE (notices.getSampleNotice (36));
    EXPECT_FALSE (notices.getSampleNotice (-1));
    EXPECT_EQ (deliveredNoticeMessages(), 0);
}

TEST_F (NoticeFixture, ClearAllSwitchesEverythingOffWithOneMessage)
{
    for (int i = 0; i < TransmitNoticeManager::numSamples; ++i)
        notices.setSampleNotice (i, true);
    notices.setPatternSetNotice (true);
    // Drains the posts made during setup, so the next count is clearAll's alone.
    deliveredNoticeMessages();

    notices.clearAll();
    EXPECT_EQ (deliveredNoticeMessages(), 1);
    for (int i = 0; i < TransmitNoticeManager::numSamples; ++i)
        EXPECT_FALSE (notices.getSampleNotice (i));
    EXPECT_FALSE (notices.getPatternSetNotice());
}

TEST (TransmitNoticeManager, WorksWithoutAMessageEngine)
{
    ASSERT_EQ (MessageEngine::getInstancePointer(), nullptr);
    TransmitNoticeManager notices;
    notices.setSampleNotice (0, true);
    notices.clearAll();
    EXPECT_FALSE (notices.getSampleNotice (0));
}

// An undone edit gives the notice back as the edit found it, unless the
// device received the item in between: then the device holds the edit and
// the editor no longer does.
TEST (TransmitNoticeManager, AnUndoneEditPutsTheNoticeBackUnlessTheDeviceGotTheEdit)
{
    TransmitNoticeManager notices;

    // Each switch returns a token of the state it found: fromOff records off, fromOn records on,
    // and undoing with a token restores that state.
    const auto fromOff = notices.switchSampleNoticeOnForEdit (3);
    const auto fromOn = notices.switchSampleNoticeOnForEdit (3);
    EXPECT_TRUE (notices.getSampleNotice (3));
    notices.undoSampleNoticeEdit (3, fromOn);
    EXPECT_TRUE (notices.getSampleNotice (3));
    notices.undoSampleNoticeEdit (3, fromOff);
    EXPECT_FALSE (notices.getSampleNotice (3));

    const auto edit = notices.switchSampleNoticeOnForEdit (3);
    // Stands for the device receiving sample 3 between the edit and its undo.
    notices.setSampleNotice (3, false);
    notices.undoSampleNoticeEdit (3, edit);
    EXPECT_TRUE (notices.getSampleNotice (3));

    // The same for the pattern set, with a whole bank transmitted between.
    const auto patterns = notices.switchPatternSetNoticeOnForEdit();
    // Stands for the whole bank being transmitted.
    notices.clearAll();
    notices.undoPatternSetNoticeEdit (patterns);
    EXPECT_TRUE (notices.getPatternSetNotice());
    // Sample 4 was never switched on, and undoing the pattern edit leaves it alone.
    EXPECT_FALSE (notices.getSampleNotice (4));
}
