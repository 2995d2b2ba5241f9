/*
 * Builds the restore page from the shared BankMemoryPage layout and adds a second button that
 * shows a backup's differences before restoring.
 */
#include "gui/bankmemory/BankMemoryRestoreAllComponent.h"

#include "commands/CommandIds.h"
#include "resources/CZQVResource.h"

BankMemoryRestoreAllComponent::BankMemoryRestoreAllComponent (juce::ApplicationCommandManager& commands)
    : BankMemoryPage ("Restore", commands,
                      { CommandIds::bankMemoryRestore, "BankMemory_Button_Restore", { 16, 24, 112, 24 },
                        "BankMemory_Restore_Description", { 16, 64, 464, 64 } })
{
    differencesButton.setButtonText (CZQVResource::text ("Command_Name_BankMemoryShowDifferences"));
    // The button fires the show-differences command through the command manager; false asks for no
    // generated tooltip.
    differencesButton.setCommandToTrigger (&commands, CommandIds::bankMemoryShowDifferences, false);
    differencesButton.setBounds (136, 24, 144, 24);
    addAndMakeVisible (differencesButton);
}
