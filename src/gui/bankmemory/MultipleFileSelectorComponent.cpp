/*
 * A dialog that edits the target folder and file-name prefix of the receive selection for several
 * banks. The boxes start from the selection's values, and an example label shows the file name the
 * first chosen bank would get. OK checks the folder, creating it if the user agrees, then writes
 * both values into the selection and the folder into the preferences. Cancel leaves the selection
 * unchanged. The dialog ends by leaving the top-level component's modal state with 1 or 0.
 */
#include "gui/bankmemory/MultipleFileSelectorComponent.h"

#include "commands/ActionManager.h"
#include "device/sessions/BankSelectionState.h"
#include "files/FileManager.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"
#include "resources/MessageBoxes.h"

namespace
{
// The folder a box's text names; a relative path is taken from the working
// folder.
juce::File folderNamed (const juce::String& text)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (text.trim());
}
}

// fileManager may be null; then the folder button does nothing.
MultipleFileSelectorComponent::MultipleFileSelectorComponent (ReceiveBankSelectionState& receiveSelection,
                                                              FileManager* fileManager, BusyFlag* flag)
    : selection (receiveSelection), files (fileManager), busyFlag (flag)
{
    folderLabel.setText (CZQVResource::text ("MultipleFileSelector_FolderName"), juce::dontSendNotification);
    folderLabel.setBounds (16, 16, 150, 16);
    addAndMakeVisible (folderLabel);

    folderBox.setText (selection.targetFolder.getFullPathName(), false);
    folderBox.setBounds (16, 40, 384, 24);
    addAndMakeVisible (folderBox);

    folderSelector.setButtonText ("...");
    folderSelector.setBounds (400, 40, 32, 24);
    folderSelector.onClick = [this] { chooseFolder(); };
    addAndMakeVisible (folderSelector);

    prefixLabel.setText (CZQVResource::text ("MultipleFileSelector_Prefix"), juce::dontSendNotification);
    prefixLabel.setBounds (16, 72, 150, 16);
    addAndMakeVisible (prefixLabel);

    prefixBox.setText (selection.fileNamePrefix, false);
    prefixBox.setBounds (16, 88, 160, 24);
    // The example file name follows every edit of the prefix.
    prefixBox.onTextChange = [this] { exampleLabel.setText (getExampleName(), juce::dontSendNotification); };
    addAndMakeVisible (prefixBox);

    exampleLabel.setText (getExampleName(), juce::dontSendNotification);
    exampleLabel.setBounds (184, 88, 248, 24);
    addAndMakeVisible (exampleLabel);

    okButton.setButtonText (CZQVResource::text ("Button_Ok"));
    okButton.setBounds (281, 136, 71, 24);
    okButton.onClick = [this] { okPressed(); };
    addAndMakeVisible (okButton);

    cancelButton.setButtonText (CZQVResource::text ("Button_Cancel"));
    cancelButton.setBounds (360, 136, 72, 24);
    // Cancel ends with 0 and writes nothing into the selection.
    cancelButton.onClick = [this] { finish (0); };
    addAndMakeVisible (cancelButton);

    setSize (dialogWidth, dialogHeight);
}

void MultipleFileSelectorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

juce::String MultipleFileSelectorComponent::getExampleName() const
{
    int firstBank = 0;
    // Finds the first selected bank. If no bank is selected, the example falls back to bank 0; if
    // bank 2 is the first selected, the example uses 2.
    while (firstBank < BankSelectionState::numBanks && ! selection.isSelected (firstBank))
        ++firstBank;

    return ActionManager::receivedBankFileName (prefixBox.getText(), firstBank < BankSelectionState::numBanks ? firstBank : 0);
}

void MultipleFileSelectorComponent::chooseFolder()
{
    if (files == nullptr)
        return;

    const auto text = folderBox.getText().trim();
    // An empty box starts the chooser with a default File.
    const auto start = text.isNotEmpty() ? folderNamed (text) : juce::File();

    // The folder chooser runs through withBusyFlagFree.
    const auto chosen = withBusyFlagFree ([&] { return files->chooseReceiveFolder (start); });

    // A cancelled chooser leaves the box unchanged.
    if (chosen != juce::File())
        folderBox.setText (chosen.getFullPathName(), false);
}

void MultipleFileSelectorComponent::okPressed()
{
    // An empty folder name is only reported, without a Cancel button, and the dialog stays open.
    if (folderBox.getText().trim().isEmpty())
    {
        confirm ("MultipleFileSelector_FolderNameEmpty", false);
        return;
    }

    const auto folder = folderNamed (folderBox.getText());
    // folderIsReady may create the folder, or stop here after its own message.
    if (! folderIsReady (folder))
        return;

    selection.targetFolder = folder;
    // An empty prefix is replaced by the default prefix text.
    selection.fileNamePrefix = prefixBox.getText().isNotEmpty() ? prefixBox.getText()
                                                               : CZQVResource::text ("MultipleFileSelector_DefaultPrefix");

    // The preferences are updated only when an instance exists.
    if (auto* preferences = PreferencesData::getInstancePointer())
        preferences->setText (PreferencesData::lastBankReceiveTargetFolder, folder.getFullPathName());

    finish (1);
}

// A missing folder is made when the user agrees.
bool MultipleFileSelectorComponent::folderIsReady (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    if (! confirm ("MultipleFileSelector_FolderNotExist", true))
        return false;

    // Both the result and a second directory check must pass before the folder counts as made.
    if (folder.createDirectory().wasOk() && folder.isDirectory())
        return true;

    confirm ("MultipleFileSelector_FailedToCreateFolder", false);
    return false;
}

bool MultipleFileSelectorComponent::confirm (const juce::String& messageKey, bool withCancel)
{
    // The box runs through withBusyFlagFree and its answer is returned. With no Cancel button it
    // acts only as a notice, and the callers ignore the answer.
    return withBusyFlagFree ([&]
    {
        return MessageBoxes::confirmationBox (CZQVResource::text ("MultipleFileSelector_FolderSelect"),
                                              CZQVResource::text (messageKey), withCancel);
    });
}

void MultipleFileSelectorComponent::finish (int dialogResult)
{
    // The result is also kept in the member, for readers after the modal state has ended.
    result = dialogResult;
    getTopLevelComponent()->exitModalState (dialogResult);
}
