/*
 * Drives the Host singleton end to end. The tests cover building and releasing its services,
 * broadcasting when the undo history changes, ignoring pages outside the valid range, registering
 * commands and menus, and running a device session or an undo through the main window. Each test
 * gets the Host through Host::getInstance and ends with Host::releaseInstance, so the next test
 * builds a new one. The fixture redirects the user folders, so the settings written on shutdown
 * land in a temporary folder. The session and undo tests install ScriptedMessageBoxes so they can
 * assert that no message box was shown.
 */
#include "TestSupport.h"

#include "app/MessageEngine.h"
#include "app/UserFolders.h"
#include "commands/CommandIds.h"
#include "data/AudioBuffer.h"
#include "data/BankData.h"
#include "data/DataCenter.h"
#include "device/sessions/UsbSessionManager.h"
#include "gui/dialogs/UsbSessionDialog.h"
#include "gui/main/GuiController.h"
#include "gui/main/Host.h"
#include "gui/main/MainWindow.h"
#include "gui/main/MenuBarManager.h"
#include "history/ParameterActions.h"
#include "history/TransactionNames.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"
#include "resources/MessageBoxes.h"
#include "resources/StringTable.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{
// The Host writes the user's preferences: keep them in a folder of the test.
struct HostTest : ::testing::Test
{
    TestSupport::ScopedUserFolders folders;
    // The base folder under which the Host writes its settings during the test.
    const juce::File& tempFolder() const { return folders.temp.folder; }
};

// The Host's device is an emulated Plovara while it lives.
struct ScopedDeviceChoice
{
    // Overwrites any existing value of the variable; the destructor removes it.
    ScopedDeviceChoice() { setenv ("PLOVARA_DEVICE", "virtual", 1); }
    ~ScopedDeviceChoice() { unsetenv ("PLOVARA_DEVICE"); }
};
}

TEST_F (HostTest, BuildsItsServicesAndReleasesThemInOrder)
{
    auto* host = Host::getInstance();
    ASSERT_NE (host, nullptr);
    EXPECT_TRUE (host->isReady());
    EXPECT_NE (MessageEngine::getInstancePointer(), nullptr);
    EXPECT_NE (AudioBufferIdManager::getInstancePointer(), nullptr);
    EXPECT_NE (CZQVResource::getInstancePointer(), nullptr);
    EXPECT_NE (MessageBoxes::getCurrent(), nullptr);
    // The parameter string table is loaded: item 1 of the "OnOff" list reads "On".
    EXPECT_EQ (host->getParameterStrings()->getItem ("OnOff", 1), "On");
    ASSERT_NE (host->getDataCenter(), nullptr);
    EXPECT_NE (host->getPlayerManager(), nullptr);
    EXPECT_NE (host->getSessionManager(), nullptr);
    EXPECT_EQ (host->getDataCenter()->getEditBank().getName(), "INITBANK");

    // Releasing must tear down every singleton the Host built, including PreferencesData, which is
    // only checked after shutdown.
    Host::releaseInstance();
    EXPECT_EQ (Host::getInstancePointer(), nullptr);
    EXPECT_EQ (MessageEngine::getInstancePointer(), nullptr);
    EXPECT_EQ (AudioBufferIdManager::getInstancePointer(), nullptr);
    EXPECT_EQ (PreferencesData::getInstancePointer(), nullptr);
    EXPECT_EQ (CZQVResource::getInstancePointer(), nullptr);
    EXPECT_EQ (MessageBoxes::getCurrent(), nullptr);

    // Shutting down wrote the global settings and the preferences, with the
    // audio device settings among them.
    const auto settingsFolder = tempFolder().getChildFile ("Tavir/Plovara Editor");
    EXPECT_TRUE (settingsFolder.getChildFile ("GlobalSettings.plvr_glob").existsAsFile());
    // XmlDocument::parse returns null for a missing or unreadable file, which the assert reports.
    auto prefs = juce::XmlDocument::parse (settingsFolder.getChildFile ("PreferencesData.xml"));
    ASSERT_NE (prefs, nullptr);
    EXPECT_NE (prefs->getChildByName ("AudioDeviceSettings"), nullptr);
}

TEST_F (HostTest, UndoChangesBroadcastDataChanged)
{
    auto* host = Host::getInstance();

    // Counts only BroadcastMessages whose id is 1; any other message is ignored.
    struct Counter : juce::MessageListener
    {
        void handleMessage (const juce::Message& m) override
        {
            if (auto* b = dynamic_cast<const BroadcastMessage*> (&m); b != nullptr && b->id == 1)
                ++count;
        }
        int count = 0;
    } counter;
    MessageEngine::getInstancePointer()->addListener (&counter);

    // Both steps succeed and change nothing, so the transaction is recorded with no side effect.
    struct Nothing : juce::UndoableAction
    {
        bool perform() override { return true; }
        bool undo() override { return true; }
    };
    host->getUndoManager()->beginNewTransaction();
    // JUCE's UndoManager takes ownership of the action passed to perform.
    host->getUndoManager()->perform (new Nothing());

    // The count is raised by a message delivered through the loop, so the test waits for it rather
    // than checking at once.
    EXPECT_TRUE (TestSupport::dispatchUntil ([&] { return counter.count > 0; }));
    MessageEngine::getInstancePointer()->removeListener (&counter);
    Host::releaseInstance();
}

TEST_F (HostTest, PagesOutsideZeroToFourAreIgnored)
{
    auto* host = Host::getInstance();
    // samplePage reads back as 1 and patternPage as 3. The values 5 and -1 leave the page at 1.
    host->setCurrentPage (CommandGui::samplePage);
    EXPECT_EQ (host->getGuiController()->getCurrentPage(), 1);
    host->setCurrentPage (5);
    host->setCurrentPage (-1);
    EXPECT_EQ (host->getGuiController()->getCurrentPage(), 1);
    host->setCurrentPage (CommandGui::patternPage);
    EXPECT_EQ (host->getGuiController()->getCurrentPage(), 3);
    Host::releaseInstance();
}

TEST_F (HostTest, RegistersTheCommandsWithTheirKeysAndMenus)
{
    auto* host = Host::getInstance();
    auto* commands = host->getCommandManager();

    EXPECT_NE (commands->getCommandForID (CommandIds::quit), nullptr);
    EXPECT_EQ (commands->getNumCommands(), CommandIds::last);
    // Undo is mapped to z with the command modifier, which is the platform's main shortcut key.
    EXPECT_TRUE (commands->getKeyMappings()->containsMapping (CommandIds::undo,
                                                               juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_NE (host->getMenuBarManager(), nullptr);
    EXPECT_EQ (host->getMenuBarManager()->getMenuBarNames(),
               juce::StringArray ("File", "Edit", "Communication", "Help"));
    Host::releaseInstance();
}

// The session window keeps the program busy while the session runs; a
// session that succeeds closes it by itself.
TEST_F (HostTest, ASessionCommandKeepsTheProgramBusyUntilTheSessionEnds)
{
    // Set before the Host is first built, so that the Host picks the emulated device.
    const ScopedDeviceChoice onVirtualDevice;
    auto* host = Host::getInstance();
    ScriptedMessageBoxes boxes;
    const ScopedMessageBoxes scripted (boxes);
    auto* gui = host->getGuiController();
    // Commands reach the action manager through the main window's chain.
    ASSERT_TRUE (host->createMainWindow());

    // receiveGlobal opens the session window at once, so the GUI is busy as soon as the call
    // returns.
    ASSERT_TRUE (host->getCommandManager()->invokeDirectly (CommandIds::receiveGlobal, false));
    EXPECT_TRUE (gui->isBusy());
    ASSERT_NE (gui->getSessionDialog(), nullptr);
    EXPECT_EQ (gui->getSessionDialog()->getName(), "Receive Global Data");

    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return ! gui->isBusy(); }));
    EXPECT_EQ (gui->getSessionDialog(), nullptr);
    // gtest builds the streamed message only when the check fails, so front() is read only when at
    // least one box was recorded.
    EXPECT_TRUE (boxes.getShown().empty()) << boxes.getShown().front().key;
    Host::releaseInstance();
}

// The whole effect that an undone type change sends goes where a knob's
// change would: without a device it is left out without a word.
TEST_F (HostTest, UndoingAnEffectTypeChangeWithoutADeviceSaysNothing)
{
    auto* host = Host::getInstance();
    ScriptedMessageBoxes boxes;
    const ScopedMessageBoxes scripted (boxes);
    ASSERT_TRUE (host->createMainWindow());
    // No port is open, which means no device is connected for this test.
    ASSERT_FALSE (host->getSessionManager()->isPortOpen());

    auto* history = host->getUndoManager();
    history->beginNewTransaction (TransactionNames::editEffectParameter);
    ASSERT_TRUE (history->perform (new EditEffectParameterAction (EditEffectParameterAction::effectType, 0, 5)));
    ASSERT_TRUE (history->undo());

    // A command invoked by undo runs after the current event.
    bool delivered = false;
    // This call is queued after the command posted by the undo, so once it has run, that command
    // has run too.
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    ASSERT_TRUE (TestSupport::dispatchUntil ([&delivered] { return delivered; }));
    EXPECT_FALSE (host->getGuiController()->isBusy());
    EXPECT_TRUE (boxes.getShown().empty()) << boxes.getShown().front().key;
    Host::releaseInstance();
}
