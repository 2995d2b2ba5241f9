/*
 * Edits a KitOptions held by reference. The controls start from the options' current values. OK,
 * or Return, writes the controls back into the options. Cancel, or Escape, leaves the options
 * untouched. Both end the modal state of the top-level component, with 1 for OK and 0 for Cancel.
 */
#include "gui/dialogs/KitOptionsComponent.h"

#include "data/SampleKeys.h"
#include "resources/CZQVResource.h"

namespace
{
constexpr int contentWidth = 360;
constexpr int contentHeight = 136;
}

KitOptionsComponent::KitOptionsComponent (KitOptions& kitOptions)
    : options (kitOptions)
{
    firstKeyLabel.setText (CZQVResource::text ("KitImport_FirstKey"), juce::dontSendNotification);
    addAndMakeVisible (firstKeyLabel);

    // The combo box IDs are slot + 1 because a JUCE ComboBox uses ID 0 for no selection; close
    // subtracts the 1 again.
    for (int slot = 0; slot < SampleKeys::numKeys; ++slot)
        firstKeyBox.addItem (SampleKeys::keyName (slot), slot + 1);
    firstKeyBox.setSelectedId (options.firstSlot + 1, juce::dontSendNotification);
    addAndMakeVisible (firstKeyBox);

    monoBox.setButtonText (CZQVResource::text ("KitImport_Mono"));
    monoBox.setToggleState (options.mono, juce::dontSendNotification);
    addAndMakeVisible (monoBox);

    normalizeBox.setButtonText (CZQVResource::text ("KitImport_Normalize"));
    normalizeBox.setToggleState (options.normalize, juce::dontSendNotification);
    addAndMakeVisible (normalizeBox);

    okButton.setButtonText (CZQVResource::text ("Button_Ok"));
    okButton.onClick = [this] { close (1); };
    okButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    addAndMakeVisible (okButton);

    cancelButton.setButtonText (CZQVResource::text ("Button_Cancel"));
    cancelButton.onClick = [this] { close (0); };
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    addAndMakeVisible (cancelButton);

    setSize (contentWidth, contentHeight);
}

void KitOptionsComponent::resized()
{
    // Fixed positions inside 360 × 136: the buttons end at 264 and 344, leaving a right margin of
    // 16 to match the left.
    firstKeyLabel.setBounds (16, 16, 120, 24);
    firstKeyBox.setBounds (144, 16, 96, 24);
    monoBox.setBounds (16, 44, 328, 24);
    normalizeBox.setBounds (16, 68, 328, 24);
    cancelButton.setBounds (192, 100, 72, 24);
    okButton.setBounds (272, 100, 72, 24);
}

void KitOptionsComponent::close (int result)
{
    if (result == 1)
        options = { firstKeyBox.getSelectedId() - 1, monoBox.getToggleState(), normalizeBox.getToggleState() };

    // The top-level component is the enclosing dialog window, so its modal run returns result.
    getTopLevelComponent()->exitModalState (result);
}
