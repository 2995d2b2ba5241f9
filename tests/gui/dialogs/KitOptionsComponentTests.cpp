/*
 * Tests the kit options dialog. It shows the first slot as a key in a combo box of 36 entries, and
 * only OK writes the chosen key and switches back into the KitOptions it edits. Cancel leaves the
 * options as they were.
 */
#include "DialogTestSupport.h"

#include "gui/dialogs/KitOptionsComponent.h"

#include <gtest/gtest.h>

using namespace DialogTestSupport;

namespace
{
// Finds a combo box among the dialog's children. The key chooser is the only one the test expects.
juce::ComboBox* keyBox (juce::Component& dialog)
{
    return dynamic_cast<juce::ComboBox*> (findChild (dialog, [] (juce::Component& c) { return dynamic_cast<juce::ComboBox*> (&c) != nullptr; }));
}
}

TEST (KitOptionsComponent, OkTakesTheChosenKeyAndSwitchesAndCancelLeavesTheOptions)
{
    EnglishResource english;
    KitOptions options;
    options.firstSlot = 5;

    {
        KitOptionsComponent dialog (options);
        auto* keys = keyBox (dialog);
        ASSERT_NE (keys, nullptr);
        EXPECT_EQ (keys->getText(), "F3");
        EXPECT_EQ (keys->getNumItems(), 36);

        // Ids run one above the slot, since slot 5 shows as F3. Id 14 is therefore slot 13, which
        // OK stores below.
        keys->setSelectedId (14);   // C#4
        findButton (dialog, "Mix down to mono (half the memory)")->setToggleState (true, juce::dontSendNotification);
        findButton (dialog, "Cancel")->triggerClick();
        DialogTestSupport::deliverPosted();
    }
    // The mono toggle set before Cancel was never stored, so mono is still off.
    EXPECT_EQ (options.firstSlot, 5);
    EXPECT_FALSE (options.mono);

    KitOptionsComponent dialog (options);
    keyBox (dialog)->setSelectedId (14);
    findButton (dialog, "Normalize each sample")->setToggleState (true, juce::dontSendNotification);
    findButton (dialog, "OK")->triggerClick();
    DialogTestSupport::deliverPosted();

    EXPECT_EQ (options.firstSlot, 13);
    EXPECT_FALSE (options.mono);
    EXPECT_TRUE (options.normalize);
}
