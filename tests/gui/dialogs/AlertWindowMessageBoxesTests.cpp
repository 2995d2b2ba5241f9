/*
 * Tests the JUCE alert windows behind the program's message boxes. The tests cover the buttons of
 * each kind of window, the read-only box an error gets when its message has a detail, and
 * questions that run modally with the GUI controller marked busy while they are shown. Each test
 * holds the English resource, which supplies the texts.
 */
#include "DialogTestSupport.h"

#include "gui/dialogs/AlertWindowMessageBoxes.h"
#include "gui/main/GuiController.h"
#include "gui/main/GuiControllerBusyFlag.h"
#include "gui/main/Host.h"

#include <gtest/gtest.h>

using namespace DialogTestSupport;

TEST (AlertWindowMessageBoxes, TheErrorWindowShowsTheFirstDetailInATextBox)
{
    EnglishResource english;
    // This message has a detail, shown in a box of 475 by 50. A message without a detail gets no
    // box, as the second window shows.
    auto window = AlertWindowMessageBoxes::createErrorWindow (CZQVResource::messageFor ("Error_FileFailedToOpenToSave"));

    EXPECT_EQ (window->getName(), "");
    EXPECT_EQ (buttonTexts (*window), juce::StringArray ("OK"));

    auto* detail = dynamic_cast<juce::TextEditor*> (findNamed (*window, "MessageDetail"));
    ASSERT_NE (detail, nullptr);
    EXPECT_EQ (detail->getText(), "Please check the file is used in other application, or the file is write-protected.");
    EXPECT_TRUE (detail->isReadOnly());
    EXPECT_TRUE (detail->isMultiLine());
    EXPECT_EQ (detail->getWidth(), 475);
    EXPECT_EQ (detail->getHeight(), 50);
    EXPECT_EQ (detail->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x66ffffff));

    auto plain = AlertWindowMessageBoxes::createErrorWindow (CZQVResource::messageFor ("Error_FileUnsupportedFormat"));
    EXPECT_EQ (findNamed (*plain, "MessageDetail"), nullptr);
}

TEST (AlertWindowMessageBoxes, ConfirmationAndQuestionButtons)
{
    EnglishResource english;
    EXPECT_EQ (buttonTexts (*AlertWindowMessageBoxes::createConfirmationWindow ("t", "m", true)),
               juce::StringArray ("OK", "Cancel"));
    EXPECT_EQ (buttonTexts (*AlertWindowMessageBoxes::createConfirmationWindow ("t", "m", false)),
               juce::StringArray ("OK"));
    EXPECT_EQ (buttonTexts (*AlertWindowMessageBoxes::createQuestionWindow ("t", "m")),
               juce::StringArray ("Yes", "No", "Cancel"));
    EXPECT_EQ (buttonTexts (*AlertWindowMessageBoxes::createOverwriteQuestionWindow ("t", "m")),
               juce::StringArray ("Overwrite", "Save As...", "Cancel"));
}

TEST (AlertWindowMessageBoxes, AQuestionRunsModallyWhileTheGuiIsBusy)
{
    EnglishResource english;
    AlertWindowMessageBoxes boxes (std::make_unique<GuiControllerBusyFlag>());

    // Without a GUI controller nothing may open.
    EXPECT_EQ (boxes.ask ("Confirm", "Save changes?"), MessageBoxes::cancel);

    // With user folders in place, the Host's GUI controller is the one whose busy flag the boxes
    // set.
    TestSupport::ScopedUserFolders folders;
    auto* host = Host::getInstance();
    auto* controller = host->getGuiController();
    bool busyWhileShown = false;

    // The callback runs only once ask's modal loop is dispatching. It therefore sees the box open,
    // records the busy flag, and closes the box with No.
    juce::MessageManager::callAsync ([&]
    {
        busyWhileShown = controller->isBusy();
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (MessageBoxes::no);
    });

    EXPECT_EQ (boxes.ask ("Confirm", "Save changes?"), MessageBoxes::no);
    EXPECT_TRUE (busyWhileShown);
    EXPECT_FALSE (controller->isBusy());

    // A confirmation asked while the controller is already busy returns false.
    controller->setBusy (true);
    EXPECT_FALSE (boxes.confirm ("Warning", "Are you sure?", true));
    controller->setBusy (false);

    // Releases the Host instance this test obtained.
    Host::releaseInstance();
}
