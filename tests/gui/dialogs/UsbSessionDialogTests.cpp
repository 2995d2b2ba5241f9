/*
 * Tests the USB session dialog's content component and its window, both on their own and through a
 * GuiController that runs real sessions on an emulated Plovara. The fixture builds a
 * DeviceConnection on the virtual port around a shared VirtualPlovara, and the static helpers find
 * the dialog's widgets by their component names. The layout test feeds a never-run EndedSession
 * into the content's progress, status and finished callbacks. The live tests start BankReceive or
 * DeviceInquiry sessions on the manager and pump the message loop with dispatchUntil until the
 * window reacts.
 */
#include "DialogTestSupport.h"
#include "gui/widgets/WidgetTestSupport.h"
#include "support/CommandTestBench.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/SingletonReference.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/DeviceConnection.h"
#include "device/sessions/DeviceInquiry.h"
#include "gui/dialogs/UsbSessionDialog.h"
#include "gui/dialogs/UsbSessionDialogComponent.h"
#include "gui/main/GuiController.h"

#include <gtest/gtest.h>

using namespace DialogTestSupport;

namespace
{
// A session that is never run: it only carries an error key.
struct EndedSession : UsbSession
{
    // The key is set at construction so that sessionFinished can read it; an empty key is how the
    // layout test shows a session that finished without a failure.
    explicit EndedSession (const juce::String& key) { setErrorKey (key); }
    // This override is required by UsbSession, but none of these tests start this session on the
    // manager.
    bool execute() override { return false; }
};

// Member order matters: plovara is declared before device, so it exists when the device's
// initializer takes it, and manager is bound only after device is built.
struct SessionDialogTest : ::testing::Test
{
    EnglishResource english;
    TestSupport::ScopedBufferIds bufferIds;
    SingletonReference<MessageEngine> engine;
    std::shared_ptr<VirtualPlovara> plovara = std::make_shared<VirtualPlovara>();
    DeviceConnection device { { UsbSessionManager::virtualPort, {}, plovara, {}, false } };
    UsbSessionManager& manager = device.getManager();

    // Reads the whole fault set, changes only the reply delay and writes it back, so any other
    // fault already set stays as it was. Slower replies keep a bank transfer running long enough
    // to watch its progress and cancel it.
    void slowDown (int replyDelayMs)
    {
        auto faults = plovara->getFaults();
        faults.replyDelayMs = replyDelayMs;
        plovara->setFaults (faults);
    }

    static juce::String messageOf (juce::Component& content)
    {
        auto* line = dynamic_cast<juce::Label*> (findNamed (content, "Message"));
        // "(none)" is what the rows table expects for a layout without a message line.
        return line != nullptr ? line->getText() : juce::String ("(none)");
    }

    static juce::TextEditor* detailOf (juce::Component& content)
    {
        return dynamic_cast<juce::TextEditor*> (findNamed (content, "Detail"));
    }

    static juce::Slider& barOf (juce::Component& content)
    {
        // Callers rely on every layout state having a Slider named ProgressBar; the cast result is
        // dereferenced without a check.
        return *dynamic_cast<juce::Slider*> (findNamed (content, "ProgressBar"));
    }

    static juce::Button& buttonOf (juce::Component& content)
    {
        return *dynamic_cast<juce::Button*> (findNamed (content, "Button"));
    }
};

int timesHeard (const CommandTestSupport::BroadcastRecorder& recorder, int id)
{
    // Counts the recorded broadcasts whose id (the pair's first) equals id.
    return (int) std::count_if (recorder.heard.begin(), recorder.heard.end(), [id] (auto& h) { return h.first == id; });
}
}

TEST_F (SessionDialogTest, GrowsWithWhatItShows)
{
    using Rect = juce::Rectangle<int>;
    // Each row gives the session state fed in and the layout expected back. A status line adds 24
    // to the height and moves the bar from y 24 to 48, so the height goes from 100 to 124. The
    // detail box adds another 66, giving a height of 190 and a bar at y 114. A finish with an
    // empty key (the last row) shows no message but still turns Cancel into OK.
    const struct
    {
        const char* status;
        const char* failureKey;     // null: the session has not finished
        int height;
        const char* message;        // "(none)": no message line
        const char* detail;         // null: no detail box
        int barY;
        const char* buttonText;
    } rows[] = {
        { "", nullptr, 100, "(none)", nullptr, 24, "Cancel" },
        { "Receiving sample C3...", nullptr, 124, "Receiving sample C3...", nullptr, 48, "Cancel" },
        { "Receiving sample C3...", "Error_UsbDeviceNotFound", 190, "Failed to start communicating with Plovara",
          "Please make sure the Plovara is connected, and Tavir USB-MIDI driver is installed.", 114, "OK" },
        { "", "Error_UsbPortInvalid", 124, "Plovara connected port is invalid.", nullptr, 48, "OK" },
        { "Receiving sample C3...", "", 100, "(none)", nullptr, 24, "OK" },
    };

    for (const auto& row : rows)
    {
        UsbSessionDialogComponent content (manager);
        // A null failureKey still builds a session, with an empty key; the row is then left
        // unfinished because sessionFinished is not called.
        EndedSession session (row.failureKey != nullptr ? row.failureKey : "");
        // A progress of 0.37 should read back from the bar as "37%".
        content.sessionProgress (&session, 0.37);
        content.sessionStatus (&session, row.status);
        if (row.failureKey != nullptr)
            content.sessionFinished (&session, false);
        // The callbacks' effects are checked only after the posted messages are delivered.
        deliverPosted();

        // Labels every failure with its row's status and failure key, or "running".
        SCOPED_TRACE (juce::String (row.status) + " / " + (row.failureKey != nullptr ? row.failureKey : "running"));
        EXPECT_EQ (content.getWidth(), 480);
        EXPECT_EQ (content.getHeight(), row.height);
        EXPECT_EQ (messageOf (content), row.message);
        EXPECT_EQ (barOf (content).getBounds(), Rect (24, row.barY, 432, 24));
        EXPECT_EQ (barOf (content).getTextFromValue (barOf (content).getValue()), "37%");
        // The button is centred: x 196 = (480 - 88) / 2. It sits 40 below the bar's top in every
        // row, and the bar keeps a 24-pixel margin on each side (432 = 480 - 2 * 24).
        EXPECT_EQ (buttonOf (content).getBounds(), Rect (196, row.barY + 40, 88, 24));
        EXPECT_EQ (buttonOf (content).getButtonText(), row.buttonText);

        if (auto* line = findNamed (content, "Message"))
        {
            EXPECT_EQ (line->getBounds(), Rect (0, 16, 480, 16));
        }

        auto* detail = detailOf (content);
        // A fatal assert here ends the whole test, so the detail checks never dereference a box
        // that is missing.
        ASSERT_EQ (detail != nullptr, row.detail != nullptr);

        if (detail != nullptr)
        {
            EXPECT_EQ (detail->getText(), row.detail);
            EXPECT_EQ (detail->getBounds(), Rect (24, 48, 432, 50));
            EXPECT_TRUE (detail->isReadOnly() && detail->isMultiLine() && ! detail->isCaretVisible()
                         && ! detail->isPopupMenuEnabled() && detail->areScrollbarsShown());

            // Background, outline and shadow are see-through.
            const auto image = WidgetTestSupport::render (content);
            // One pixel just inside the detail box's bottom-left and one at its top-left corner
            // must both be fully transparent.
            EXPECT_EQ (image.getPixelAt (detail->getX() + 1, detail->getBottom() - 2).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (detail->getX(), detail->getY()).getAlpha(), 0);
        }
    }
}

// With no session running, Cancel first shows "Canceling..." and then offers OK. Closing the
// dialog is announced only by OK.
TEST_F (SessionDialogTest, CancelShowsCancelingAndThenOffersOk)
{
    // The recorder is created before any click so that it hears every broadcast sent in the test.
    CommandTestSupport::BroadcastRecorder heard;
    UsbSessionDialogComponent content (manager);

    click (buttonOf (content));
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return buttonOf (content).getButtonText() == "OK"; }));
    EXPECT_EQ (messageOf (content), "Canceling...");
    // 124 is the height of the layout with one message line.
    EXPECT_EQ (content.getHeight(), 124);
    EXPECT_EQ (timesHeard (heard, MessageIds::sessionDialogFinished), 0);

    // Two clicks on OK must still close the window only once.
    click (buttonOf (content));
    click (buttonOf (content));
    deliverPosted();
    EXPECT_EQ (timesHeard (heard, MessageIds::sessionDialogFinished), 1) << "OK closes the window once";
}

TEST_F (SessionDialogTest, ASessionOnTheEmulatedDeviceShowsItsProgressAndStopsAtCancel)
{
    // slowDown(10) delays each reply from the emulated device, so the transfer is still running
    // when Cancel is clicked.
    GuiController gui (&manager);
    slowDown (10);

    ASSERT_TRUE (gui.openSessionDialog ("Receive Bank", CommandGui::fromMainWindow));
    auto* dialog = gui.getSessionDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (gui.isBusy());
    // openSessionDialog has already returned while its window is modal, so the test can go on
    // driving the dialog.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), dialog) << "modal, and the call came back";
    EXPECT_EQ (dialog->getName(), "Receive Bank");
    // A second open is refused while a session window exists.
    EXPECT_FALSE (gui.openSessionDialog ("Receive Bank", CommandGui::fromMainWindow)) << "one window at a time";

    auto& content = dialog->getContent();
    // Recorded before any message line appears, as the base for the check on growth.
    const int plainWindowHeight = dialog->getHeight();
    ASSERT_TRUE (manager.startSession (std::make_unique<BankReceive> (0)));

    // Waits until the transfer has both moved the bar and posted a "Receiving sample" status;
    // 20000 is the timeout given to dispatchUntil.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return barOf (content).getValue() > 0.0
                                                          && messageOf (content).startsWith ("Receiving sample"); },
                                             20000));
    EXPECT_TRUE (barOf (content).getTextFromValue (barOf (content).getValue()).endsWith ("%"));
    // The same 24-pixel growth the layout test expects for a status line.
    EXPECT_EQ (dialog->getHeight(), plainWindowHeight + 24) << "the window follows the message line";

    // A stopped bank transfer counts as success: the window goes by itself.
    click (buttonOf (content));
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return gui.getSessionDialog() == nullptr; }, 20000));
    EXPECT_FALSE (gui.isBusy());
    // The manager still holds the stopped session, so its progress can be read after the window
    // has gone.
    EXPECT_LT (manager.getCurrentSession()->getProgress(), 1.0) << "the bank was not received to its end";
    EXPECT_FALSE (plovara->isInDumpMode());
}

// The foreignFamily fault makes the inquiry fail. The failed window keeps the GUI busy until OK is
// clicked.
TEST_F (SessionDialogTest, AFailedSessionStaysUntilOk)
{
    GuiController gui (&manager);
    auto faults = plovara->getFaults();
    faults.foreignFamily = true;
    plovara->setFaults (faults);

    ASSERT_TRUE (gui.openSessionDialog ("Identify", CommandGui::fromMainWindow));
    auto& content = gui.getSessionDialog()->getContent();
    ASSERT_TRUE (manager.startSession (std::make_unique<DeviceInquiry>()));

    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return buttonOf (content).getButtonText() == "OK"; }));
    EXPECT_EQ (messageOf (content), "The connected device is not Plovara.");
    EXPECT_TRUE (gui.isBusy());

    // Closing through OK is posted, so the test delivers it before checking that the dialog and
    // the busy state are gone.
    click (buttonOf (content));
    deliverPosted();
    EXPECT_EQ (gui.getSessionDialog(), nullptr);
    EXPECT_FALSE (gui.isBusy());
}
