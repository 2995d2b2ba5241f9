/*
 * Tests the Compare window. The test runs Compare with Device through its command, moves the
 * comparison the session leaves in the bench's GUI into a CompareWindow, and reads the difference
 * table between the edited bank and the emulated device's current bank. Choosing one row and
 * pressing Transmit sends only that item. Its rows then leave the table, while unchosen rows and
 * the edited bank stay as they were.
 */
#include "gui/main/MainWindowTestSupport.h"

#include "commands/CommandIds.h"
#include "data/SampleDeviceImage.h"
#include "gui/compare/CompareWindow.h"

#include <gtest/gtest.h>

using namespace CommandTestSupport;

namespace
{
// The emulated device's current bank with audio on C3 that the edited bank
// lacks, and the edited bank with audio on D3 that the device lacks.
struct CompareWindowTest : ::testing::Test
{
    CompareWindowTest()
    {
        SampleData kick;
        fillSample (kick, 480);
        kick.setName ("KICK");
        auto bank = bench().plovara->getBank (0);
        // The header, parameter block and PCM are written straight into the device bank image. The
        // PCM buffer is sized to the sample's byte count before encodePcm fills it.
        SampleDeviceImage::buildHeader (kick, bank.samples[0].header.data());
        SampleDeviceImage::buildParameterBlock (kick, bank.samples[0].parameters.data());
        bank.samples[0].pcm.setSize ((size_t) kick.getPcmByteCount());
        SampleDeviceImage::encodePcm (kick, static_cast<uint8_t*> (bank.samples[0].pcm.getData()), kick.getPcmByteCount());
        // auto makes bank a local copy, so the changes reach the device only when setBank stores
        // it.
        bench().plovara->setBank (0, bank);

        fillSample (bench().sample (2), 240);
        bench().sample (2).setName ("SNARE");
    }

    CommandBench& bench() { return window.bench; }

    // Compare with Device, as the menu starts it, into a window of its own.
    std::unique_ptr<CompareWindow> compareWithDevice()
    {
        EXPECT_TRUE (bench().invoke (CommandIds::compareWithDevice));
        EXPECT_TRUE (watcher.waitForNext());
        TestSupport::dispatchUntil ([this] { return ! bench().gui.comparisons.empty(); });
        bench().gui.closeSessionDialog();

        if (bench().gui.comparisons.empty())
            return {};

        return std::make_unique<CompareWindow> (bench(), window.commandManager, std::move (bench().gui.comparisons.back()));
    }

    // The table's row whose item column reads the text.
    static int rowOf (CompareComponent& content, const juce::String& item)
    {
        auto& table = content.getTable();
        auto* rows = dynamic_cast<DifferenceTableModel*> (table.getModel());

        for (int row = 0; row < rows->getNumRows(); ++row)
            if (rows->cellText (row, DifferenceTableModel::itemColumn) == item)
                return row;
        return -1;
    }

    // window is declared before watcher because watcher's initializer reads bench(), that is
    // window.bench, and members are built in declaration order.
    MainWindowBench window;
    SessionWatcher watcher { *bench().getSessionManager() };
};
}

TEST_F (CompareWindowTest, ShowsTheDifferencesAndTransmitsTheChosenItem)
{
    auto compare = compareWithDevice();
    ASSERT_NE (compare, nullptr);
    auto& content = compare->getContent();

    EXPECT_TRUE (content.getTransmitButton().isVisible());
    EXPECT_EQ (content.getReceiveButton().getButtonText(), "Receive Selected");
    EXPECT_FALSE (content.getTransmitButton().isEnabled()) << "nothing chosen yet";

    const int kickRow = rowOf (content, "Sample C3 INITSMPL");
    const int snareRow = rowOf (content, "Sample D3 SNARE");
    ASSERT_GE (kickRow, 0);
    ASSERT_GE (snareRow, 0);

    auto* rows = dynamic_cast<DifferenceTableModel*> (content.getTable().getModel());
    EXPECT_EQ (rows->cellText (snareRow, DifferenceTableModel::differenceColumn), "Name: SNARE -> INITSMPL")
        << "the edited bank is side A: its name first";

    // D3 of the edited bank goes to the device; its rows go.
    content.getTable().selectRow (snareRow);
    EXPECT_TRUE (content.getTransmitButton().isEnabled());
    // finished counts ended sessions, so a rise past the count taken before the click marks the
    // end of the transmit.
    const int finishedBefore = watcher.finished;
    content.getTransmitButton().triggerClick();

    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return watcher.finished > finishedBefore; }, 20000));
    EXPECT_TRUE (bench().gui.sessionDialogOpen);
    EXPECT_TRUE (watcher.lastResult) << watcher.lastErrorKey;
    bench().gui.closeSessionDialog();

    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return rowOf (content, "Sample D3 SNARE") < 0; }));
    // The device's D3 now holds 480 bytes of PCM, taken from the 240-frame SNARE.
    EXPECT_EQ (bench().plovara->getBank (0).samples[2].pcm.getSize(), 480u);
    EXPECT_GE (rowOf (content, "Sample C3 INITSMPL"), 0) << "C3 was not chosen";
    EXPECT_EQ (bench().sample (0).getNumFrames(), 0) << "the edited bank stays as it was";
}
