/*
 * A table cell that shows the row's pattern length in a combo box whose item ids are the lengths
 * themselves, so a stored length selects its own item. Picking an item edits a copy of the pattern
 * through the page, as one undo step.
 */
#include "gui/pattern/SequenceLengthSelector.h"

#include "gui/pattern/PatternEditComponent.h"

SequenceLengthSelector::SequenceLengthSelector (PatternEditComponent& owner, int row)
    : PatternCellComponent (owner, row)
{
    for (int length = 1; length <= SequenceData::maximumLength; ++length)
        box.addItem (juce::String (length), length);

    box.addListener (this);
    setEditor (box);
    refresh();
}

SequenceLengthSelector::~SequenceLengthSelector()
{
    box.removeListener (this);
}

// A short block reads as length 0, which selects nothing.
void SequenceLengthSelector::refresh()
{
    if (const auto* pattern = page.getPattern (getRow()))
        box.setSelectedId (pattern->getLengthParameter(), juce::dontSendNotification);
}

void SequenceLengthSelector::comboBoxChanged (juce::ComboBox*)
{
    // Items were added in order from length 1, so the selected index is one less than the length:
    // index 2 gives length 3.
    const int length = box.getSelectedItemIndex() + 1;

    page.editPattern (getRow(), [length] (SequenceData& copy) { copy.setLengthParameter (length); });
}
