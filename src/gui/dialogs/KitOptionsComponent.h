#pragma once

#include "archive/KitOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The options of a kit import, 360 × 136: the key of the first sound (C3 to
// B5), mixing down to mono and normalizing, with OK (Return) and Cancel
// (Escape). OK stores
// the choice into the options and ends the enclosing dialog's modal run
// with 1, Cancel with 0 and leaves the options alone.
class KitOptionsComponent : public juce::Component
{
public:
    explicit KitOptionsComponent (KitOptions& options);

    void resized() override;

private:
    void close (int result);

    KitOptions& options;
    juce::Label firstKeyLabel;
    juce::ComboBox firstKeyBox;
    juce::ToggleButton monoBox, normalizeBox;
    juce::TextButton okButton, cancelButton;
};
