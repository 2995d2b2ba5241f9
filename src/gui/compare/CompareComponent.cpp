/*
 * Builds the compare window's content: a description line, a table of differences with several
 * rows choosable, and the Transmit, Receive and Close buttons. The table reads its rows through a
 * DifferenceTableModel bound to the model's comparison. A change of choice in the table calls
 * updateButtons, and the move buttons pass the items of the chosen rows to the model. A
 * dataChanged broadcast makes the model compare again; refresh then rewrites the description,
 * clears the choice and reloads the table.
 */
#include "gui/compare/CompareComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "resources/CZQVResource.h"

namespace
{
constexpr int margin = 16;
constexpr int rowHeight = 24;
constexpr int buttonWidth = 150;
constexpr int closeWidth = 100;
constexpr int itemColumnWidth = 200;
}

// rows keeps a reference to the model's comparison, so model must be built before rows; the header
// declares model first, and members are built in declaration order.
CompareComponent::CompareComponent (std::unique_ptr<ComparisonModel> comparison, std::function<void()> onClose)
    : model (std::move (comparison)),
      rows (model->getComparison())
{
    description.setFont (juce::Font (15.0f, juce::Font::bold));
    addAndMakeVisible (description);

    auto& header = table.getHeader();
    header.addColumn (CZQVResource::text ("Compare_ColumnItem"), DifferenceTableModel::itemColumn, itemColumnWidth);
    // The difference column takes what is left of the width: 780 − 2 × 16 − 200 − 20 = 528.
    header.addColumn (CZQVResource::text ("Compare_ColumnDifference"), DifferenceTableModel::differenceColumn,
                      contentWidth - 2 * margin - itemColumnWidth - 20);
    table.setMultipleSelectionEnabled (true);
    table.setColour (juce::ListBox::outlineColourId, juce::Colours::grey);
    table.setOutlineThickness (1);
    // Each change of choice in the table enables or disables the Transmit and Receive buttons.
    rows.onSelectionChanged = [this] { updateButtons(); };
    addAndMakeVisible (table);

    transmitButton.setButtonText (CZQVResource::text ("Compare_Button_Transmit"));
    transmitButton.onClick = [this] { model->transmit (getChosenItems()); };
    transmitButton.setVisible (model->canTransmit());
    // addChildComponent keeps the visibility the model decided just above; addAndMakeVisible would
    // show the button even when the model cannot transmit.
    addChildComponent (transmitButton);

    receiveButton.setButtonText (CZQVResource::text (model->getReceiveTextKey()));
    receiveButton.onClick = [this] { model->receive (getChosenItems()); };
    receiveButton.setVisible (model->canReceive());
    addChildComponent (receiveButton);

    closeButton.setButtonText (CZQVResource::text ("Compare_Button_Close"));
    closeButton.onClick = std::move (onClose);
    addAndMakeVisible (closeButton);

    setSize (contentWidth, contentHeight);
    // refresh fills the description and the table, and ends with updateButtons, so both move
    // buttons start disabled with nothing chosen.
    refresh();

    // The listener is added only when the engine exists, and the destructor removes it under the
    // same test.
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->addListener (this);
}

CompareComponent::~CompareComponent()
{
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->removeListener (this);
}

std::vector<ItemPlace> CompareComponent::getChosenItems() const
{
    return rows.itemsOfRows (table.getSelectedRows());
}

void CompareComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void CompareComponent::resized()
{
    // With 780 × 420 the inner area is 748 × 388: the description takes 24 at the top, then a gap
    // of 8. The button row takes 24 at the bottom, then a gap of 16. The table keeps 748 × 316.
    auto area = getLocalBounds().reduced (margin);
    description.setBounds (area.removeFromTop (rowHeight));
    area.removeFromTop (margin / 2);

    auto buttons = area.removeFromBottom (rowHeight);
    area.removeFromBottom (margin);
    table.setBounds (area);

    // Close sits at the right; Transmit and Receive run from the left with 8 between them, each
    // 150 wide.
    closeButton.setBounds (buttons.removeFromRight (closeWidth));
    transmitButton.setBounds (buttons.removeFromLeft (buttonWidth));
    buttons.removeFromLeft (margin / 2);
    receiveButton.setBounds (buttons.removeFromLeft (buttonWidth));
}

void CompareComponent::handleMessage (const juce::Message& message)
{
    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);

    // Every other message is ignored.
    if (broadcast != nullptr && broadcast->id == MessageIds::dataChanged)
    {
        model->refresh();
        refresh();
    }
}

// The rows follow the comparison; a choice made before may no longer fit.
void CompareComponent::refresh()
{
    const auto& comparison = model->getComparison();
    // Only an empty comparison adds a verdict, giving the description followed by ": " and the
    // no-differences text.
    const auto verdict = comparison.isEmpty() ? ": " + CZQVResource::text ("Compare_NoDifferences") : juce::String();
    description.setText (model->getDescription() + verdict, juce::dontSendNotification);
    table.deselectAllRows();
    table.updateContent();
    table.repaint();
    updateButtons();
}

void CompareComponent::updateButtons()
{
    // Only enablement follows the choice; whether each button is shown was set once in the
    // constructor.
    const bool chosen = table.getNumSelectedRows() > 0;
    transmitButton.setEnabled (chosen);
    receiveButton.setEnabled (chosen);
}
