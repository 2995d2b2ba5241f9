/*
 * Tests the Bank Memory window that GuiController opens over a MainWindowBench. The tests cover
 * its four tabs and their layout, the buttons that start commands through the message loop, and
 * choices kept in the bench's receive and write selections across closing and reopening. They also
 * check that a file that is no bank leaves its row empty and that closing is refused while the GUI
 * is busy. The fixture helpers build on each other: page opens the window and switches tabs, and
 * toggle looks inside a page.
 */
#include "gui/main/MainWindowTestSupport.h"

#include "app/MessageIds.h"
#include "commands/CommandIds.h"
#include "gui/bankmemory/BankMemoryWindow.h"
#include "gui/bankmemory/BankMemoryWriteBankComponent.h"
#include "gui/main/GuiController.h"

#include <gtest/gtest.h>

using namespace DialogTestSupport;

namespace
{
// Records the commands the command manager invokes.
struct InvocationRecorder : juce::ApplicationCommandManagerListener
{
    // Appends in call order, so a test reads the latest command with getLast.
    void applicationCommandInvoked (const juce::ApplicationCommandTarget::InvocationInfo& info) override
    {
        invoked.add (info.commandID);
    }
    void applicationCommandListChanged() override {}

    juce::Array<int> invoked;
};

struct BankMemoryWindowTest : ::testing::Test
{
    MainWindowBench window;
    GuiController gui { nullptr };

    // Every test gets its main window here, before open() can show the bank memory window.
    BankMemoryWindowTest() { gui.createMainWindow (window.services()); }

    // Shows the window and dereferences the controller's pointer without a check. page calls this
    // on every use, so a window closed earlier is reopened here.
    BankMemoryWindow& open()
    {
        gui.showBankMemoryWindow();
        return *gui.getBankMemoryWindow();
    }

    // Switches the tab before returning its content, so the page being checked is the one shown.
    // Indexes 0 to 3 are Backup, Restore, Receive Bank and Write Bank.
    juce::Component& page (int index)
    {
        auto& tabs = open().getMainComponent().getTabs();
        tabs.setCurrentTabIndex (index);
        return *tabs.getTabContentComponent (index);
    }

    // Looks a bank's toggle up by the name bankToggle plus the bank index, so bank 3 is
    // bankToggle3.
    juce::ToggleButton& toggle (int pageIndex, int bank)
    {
        return *dynamic_cast<juce::ToggleButton*> (findNamed (page (pageIndex), "bankToggle" + juce::String (bank)));
    }

    // Writes an otherwise default bank carrying the given name into the temp folder as
    // NAME.plvr_bank, through the bench's file manager, and returns its path.
    juce::File bankFile (const juce::String& bankName)
    {
        const auto file = window.bench.folders.temp.folder.getChildFile (bankName + ".plvr_bank");
        BankData bank;
        bank.setName (bankName);
        window.bench.files->writeBankFile (bank, file);
        return file;
    }
};
}

TEST_F (BankMemoryWindowTest, ShowsFourTabsAndEachButtonStartsItsCommand)
{
    auto& tabs = open().getMainComponent().getTabs();
    EXPECT_EQ (tabs.getTabNames(), juce::StringArray ({ "Backup", "Restore", "Receive Bank", "Write Bank" }));
    EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (8, 0, 504, 432));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (gui.getBankMemoryWindow()->getName(), "Bank Memory Control");

    // Each case gives the tab, the button text, the expected bounds and the command the click must
    // reach.
    struct Case { int page; const char* button; juce::Rectangle<int> bounds; int command; };
    const Case cases[] = {
        { 0, "Backup",  { 16, 24, 112, 24 },  CommandIds::bankMemoryBackup },
        { 1, "Restore", { 16, 24, 112, 24 },  CommandIds::bankMemoryRestore },
        { 1, "Show differences", { 136, 24, 144, 24 }, CommandIds::bankMemoryShowDifferences },
        { 2, "Receive", { 16, 216, 104, 24 }, CommandIds::bankMemoryReceiveBank },
        { 3, "Write",   { 320, 280, 96, 24 }, CommandIds::bankMemoryWriteBank },
    };

    // The recorder lives on this test's stack, so it is removed again before the test returns.
    InvocationRecorder recorder;
    window.commandManager.addListener (&recorder);
    window.bench.receiveSelection.setSelected (0, true);
    window.bench.writeSelection.setSelected (0, true);

    for (auto& c : cases)
    {
        auto* button = findButton (page (c.page), c.button);
        ASSERT_NE (button, nullptr) << c.button;
        EXPECT_EQ (button->getBounds(), c.bounds) << c.button;
        click (*button);
        deliverPosted();   // the button hands the command on through the message loop
        // getLast reads only the newest command, so each button is checked against the command it
        // just started.
        EXPECT_EQ (recorder.invoked.getLast(), c.command) << c.button;
    }
    window.commandManager.removeListener (&recorder);
}

TEST_F (BankMemoryWindowTest, ChoicesLiveInTheSelectionsAndComeBackWhenReopened)
{
    // Toggle 3 on Receive Bank sets index 3 in the receive selection. Its label, Bank D, counts
    // banks from letter A at index 0.
    click (toggle (2, 3));
    EXPECT_TRUE (window.bench.receiveSelection.isSelected (3));
    EXPECT_EQ (toggle (2, 3).getButtonText(), "Bank D");

    const auto file = bankFile ("KIT");
    // The chooser is primed with the file, so chooseFile on Write Bank row 5 takes it without a
    // dialog.
    window.bench.choosers.choose (file);
    dynamic_cast<BankMemoryWriteBankComponent&> (page (3)).chooseFile (5);

    // Delivering the closing broadcast destroys the window. The checks below reopen it through
    // page, so their state can only come from the bench's selections.
    MessageEngine::broadcast (MessageIds::bankMemoryWindowClosing);
    deliverPosted();
    ASSERT_EQ (gui.getBankMemoryWindow(), nullptr);

    EXPECT_TRUE (toggle (2, 3).getToggleState());
    EXPECT_TRUE (toggle (3, 5).getToggleState());
    EXPECT_EQ (toggle (3, 5).getButtonText(), "KIT");
    // The Write Bank page has one text box named "file name" per bank, eight in all. They are
    // collected in child order, so index 5 is bank 5's box.
    juce::Array<juce::TextEditor*> fileBoxes;
    for (auto* child : page (3).getChildren())
        if (child->getName() == "file name")
            fileBoxes.add (dynamic_cast<juce::TextEditor*> (child));
    ASSERT_EQ (fileBoxes.size(), 8);
    EXPECT_EQ (fileBoxes[5]->getText(), file.getFullPathName());
    EXPECT_EQ (window.bench.writeSelection.getFile (5), file);
}

TEST_F (BankMemoryWindowTest, AFileThatIsNoBankLeavesTheRowEmpty)
{
    // It has the bank extension but plain text inside, so reading it as a bank fails.
    const auto notABank = window.bench.folders.temp.folder.getChildFile ("Broken.plvr_bank");
    notABank.replaceWithText ("not a bank");
    // The two primed files answer the two chooseFile calls in order: first a good bank, then the
    // broken file in its place.
    window.bench.choosers.choose (bankFile ("FIRST"));
    window.bench.choosers.choose (notABank);

    auto& writePage = dynamic_cast<BankMemoryWriteBankComponent&> (page (3));
    writePage.chooseFile (2);
    writePage.chooseFile (2);

    EXPECT_FALSE (toggle (3, 2).getToggleState());
    EXPECT_EQ (toggle (3, 2).getButtonText(), "Bank C");
    EXPECT_FALSE (window.bench.writeSelection.isSelected (2));
    EXPECT_EQ (window.bench.writeSelection.getFile (2), juce::File());
    EXPECT_EQ (window.bench.writeSelection.getDisplayName (2), "");
    // The failed read shows a single box, and clearing the row adds none of its own.
    EXPECT_EQ (window.bench.boxes.getShown().size(), 1u) << "the reading's own message";
}

TEST_F (BankMemoryWindowTest, ClosingIsIgnoredWhileTheGuiIsBusy)
{
    auto& bankMemory = open();
    // While the bench's busy flag is set, the close request leaves the window open. Once the flag
    // is cleared, the same request closes it after the posted message is delivered.
    window.bench.gui.busy = true;
    bankMemory.closeButtonPressed();
    deliverPosted();
    ASSERT_NE (gui.getBankMemoryWindow(), nullptr);

    window.bench.gui.busy = false;
    bankMemory.closeButtonPressed();
    deliverPosted();
    EXPECT_EQ (gui.getBankMemoryWindow(), nullptr);
}
