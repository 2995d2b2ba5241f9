#include "support/CommandTestBench.h"

#include "commands/CommandIds.h"
#include "data/AllData.h"
#include "data/DataFile.h"
#include "data/SampleDeviceImage.h"

#include <cstring>

using namespace CommandTestSupport;

namespace
{
struct CompareCommandTest : ::testing::Test
{
    CommandBench bench;
    UsbSessionManager& manager = *bench.getSessionManager();
    SessionWatcher watcher { manager };

    // Runs what the command starts, as the session window would, and lets
    // the comparison that follows it arrive; answers the session's result.
    bool runToEnd (const std::function<void()>& start)
    {
        start();
        EXPECT_TRUE (bench.gui.sessionDialogOpen);
        const bool ended = watcher.waitForNext();
        TestSupport::dispatchUntil ([this] { return ! bench.gui.sessionDialogOpen; }, 1000);
        bench.gui.closeSessionDialog();
        return ended && watcher.lastResult;
    }

    // The device's current bank with a named sample on D3 and a tempo.
    void prepareDevice()
    {
        SampleData sample;
        fillSample (sample, 4800);
        sample.setName ("SNARE");

        auto bank = bench.plovara->getBank (0);
        SampleDeviceImage::buildHeader (sample, bank.samples[2].header.data());
        SampleDeviceImage::buildParameterBlock (sample, bank.samples[2].parameters.data());
        bank.samples[2].pcm.setSize ((size_t) sample.getPcmByteCount());
        SampleDeviceImage::encodePcm (sample, static_cast<uint8_t*> (bank.samples[2].pcm.getData()), sample.getPcmByteCount());
        bank.parameters[8] = 0xB4;   // tempo 1204
        bench.plovara->setBank (0, bank);
    }

    ComparisonModel& compareWithDevice()
    {
        EXPECT_TRUE (runToEnd ([this] { bench.invoke (CommandIds::compareWithDevice); }));
        EXPECT_FALSE (bench.gui.comparisons.empty());
        return *bench.gui.comparisons.back();
    }

    static const Difference* find (const Comparison& comparison, ItemPlace::Kind kind, int index = ItemPlace::noIndex)
    {
        for (auto& d : comparison)
            if (d.place.kind == kind && d.place.index == index)
                return &d;
        return nullptr;
    }
};
}

// The device's bank comes into a bank of its own: the edited bank, its undo
// history and its transmit notices stay as they were.
TEST_F (CompareCommandTest, CompareWithDeviceLeavesTheEditedBankAlone)
{
    prepareDevice();
    bench.sample (0).setName ("KICK");
    bench.notices.setSampleNotice (0, true);

    auto& model = compareWithDevice();
    EXPECT_TRUE (model.canTransmit());
    EXPECT_TRUE (model.canReceive());
    EXPECT_NE (find (model.getComparison(), ItemPlace::Kind::sample, 2), nullptr);
    EXPECT_NE (find (model.getComparison(), ItemPlace::Kind::bankParameters), nullptr);

    EXPECT_EQ (bench.sample (0).getName(), "KICK");
    EXPECT_EQ (bench.sample (2).getNumFrames(), 0);
    EXPECT_FALSE (bench.history.canUndo());
    EXPECT_TRUE (bench.notices.getSampleNotice (0));
    EXPECT_FALSE (bench.dataCenter->isModified());
}

// Chosen items of the device come into the edited bank in one undo step;
// chosen items of the edited bank go to the device.
TEST_F (CompareCommandTest, ChosenItemsAreReceivedInOneStepOrTransmitted)
{
    prepareDevice();
    auto& model = compareWithDevice();

    model.receive ({ { ItemPlace::Kind::sample, ItemPlace::noBank, 2, {} },
                     { ItemPlace::Kind::bankParameters, ItemPlace::noBank, ItemPlace::noIndex, {} } });
    EXPECT_EQ (bench.sample (2).getName(), "SNARE");
    EXPECT_EQ (bench.dataCenter->getEditBank().getTempo(), 1204);
    EXPECT_TRUE (model.getComparison().isEmpty());
    EXPECT_EQ (bench.history.getUndoDescription(), "ReceiveComparedItems");

    bench.history.undo();
    EXPECT_EQ (bench.sample (2).getNumFrames(), 0);
    EXPECT_EQ (bench.dataCenter->getEditBank().getTempo(), BankData::defaultTempo);
    EXPECT_FALSE (bench.history.canUndo());

    // The edited bank's sample on C3 goes to the device; the comparison
    // then holds it on both sides.
    fillSample (bench.sample (0), 100);
    bench.sample (0).setName ("CLAP");
    model.refresh();
    ASSERT_NE (find (model.getComparison(), ItemPlace::Kind::sample, 0), nullptr);

    EXPECT_TRUE (runToEnd ([&] { model.transmit ({ { ItemPlace::Kind::sample, ItemPlace::noBank, 0, {} } }); }));
    EXPECT_EQ (bench.gui.sessionDialogs.back().title, "Transmit Selected");
    EXPECT_EQ (bench.plovara->getBank (0).samples[0].pcm.getSize(), 200u);
    EXPECT_EQ (find (model.getComparison(), ItemPlace::Kind::sample, 0), nullptr);
}

// Restores are verified unless the user turned it off; a device that keeps
// one byte wrong fails the restore with the item that differs.
TEST_F (CompareCommandTest, VerifyAfterWritingCatchesAWrongByte)
{
    TestSupport::TemporaryFolder temp;
    const auto backup = temp.folder.getChildFile ("backup.plvr_all");
    {
        AllData all;
        BankData bank;
        bank.setName ("SAVED");
        all.getBankSet().storeFrom (3, bank);
        ASSERT_TRUE ((bool) DataFile::write (all, backup));
    }

    auto faults = bench.plovara->getFaults();
    faults.corruptNextStore = true;
    bench.plovara->setFaults (faults);

    bench.gui.writeWarningAnswers = { true };
    bench.choosers.choose (backup);
    EXPECT_FALSE (runToEnd ([this] { bench.invoke (CommandIds::bankMemoryRestore); }));
    EXPECT_EQ (watcher.lastErrorKey, "Error_VerifyFoundDifferences");
    EXPECT_EQ (manager.getCurrentSession()->getErrorSubject(), "Bank A, Bank parameters");

    // Transmitting a sample is verified only when every write is.
    faults.corruptNextStore = true;
    bench.plovara->setFaults (faults);
    fillSample (bench.sample (0), 100);
    EXPECT_TRUE (runToEnd ([this] { bench.invoke (CommandIds::transmitSample); }));

    bench.preferences.get()->setNumber (PreferencesData::verifyAfterWriting, PreferencesData::verifyEveryWrite);
    faults.corruptNextStore = true;
    bench.plovara->setFaults (faults);
    EXPECT_FALSE (runToEnd ([this] { bench.invoke (CommandIds::transmitSample); }));
    EXPECT_EQ (watcher.lastErrorKey, "Error_VerifyFoundDifferences");
}
