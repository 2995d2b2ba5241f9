/*
 * Feeds the compare table from a Comparison held by reference. It gives the row count, the
 * alternating row colours, and cell text built by DifferenceText with words from the string table,
 * which also serves as the tooltip. It passes a change of choice on through onSelectionChanged.
 */
#include "gui/compare/DifferenceTableModel.h"

#include "compare/DifferenceText.h"
#include "resources/CZQVResource.h"

namespace
{
const juce::Colour evenRow (0xffffffff), oddRow (0xfff2f2f2), selectedRow (0xffb8d0f0);
constexpr float fontHeight = 14.0f;
constexpr int textIndent = 4;
}

DifferenceTableModel::DifferenceTableModel (const Comparison& differences)
    : comparison (differences)
{
}

std::vector<ItemPlace> DifferenceTableModel::itemsOfRows (const juce::SparseSet<int>& rows) const
{
    Comparison chosen;

    // Row indices outside the comparison are skipped, so a choice left over from a shorter
    // comparison adds nothing.
    for (int i = 0; i < rows.size(); ++i)
        if (juce::isPositiveAndBelow (rows[i], comparison.size()))
            chosen.add (comparison[rows[i]]);

    return chosen.getItems();
}

juce::String DifferenceTableModel::cellText (int row, int column) const
{
    if (! juce::isPositiveAndBelow (row, comparison.size()))
        return {};

    const auto& difference = comparison[row];
    const auto textOf = [] (const juce::String& key) { return CZQVResource::text (key); };

    if (column != itemColumn)
        return DifferenceText::describe (difference, textOf);

    // With rows 0 and 1 in item A and row 2 in item B, the item's title appears only on rows 0 and
    // 2.
    const bool sameItemAbove = row > 0 && comparison[row - 1].place.isSameItem (difference.place);
    return sameItemAbove ? juce::String() : DifferenceText::placeTitle (difference.place, textOf);
}

int DifferenceTableModel::getNumRows()
{
    return comparison.size();
}

void DifferenceTableModel::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    // The selection colour overrides the stripe; even rows are white and odd rows light grey.
    g.fillAll (selected ? selectedRow : (row % 2 == 0 ? evenRow : oddRow));
}

void DifferenceTableModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    g.setColour (juce::Colours::black);
    g.setFont (fontHeight);
    // The text is inset 4 pixels on each side and shortened with an ellipsis when it is too wide.
    g.drawText (cellText (row, column), textIndent, 0, width - 2 * textIndent, height, juce::Justification::centredLeft, true);
}

void DifferenceTableModel::selectedRowsChanged (int)
{
    if (onSelectionChanged)
        onSelectionChanged();
}
