#pragma once

#include "gui/bankmemory/BankMemoryPage.h"

// The page that writes a backup file back into the device's bank memory,
// and shows before that how a backup differs from what the device holds.
class BankMemoryRestoreAllComponent : public BankMemoryPage
{
public:
    explicit BankMemoryRestoreAllComponent (juce::ApplicationCommandManager& commands);

private:
    juce::TextButton differencesButton;
};
