#pragma once

#include "compare/Comparison.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The rows of the compare window's table: one per difference, the item it
// lies in (with its bank; only on the item's first row) and what differs,
// in the words of the string table. The comparison must outlive the model.
class DifferenceTableModel : public juce::TableListBoxModel
{
public:
    enum Column { itemColumn = 1, differenceColumn = 2 };

    explicit DifferenceTableModel (const Comparison& comparison);

    // The items of the rows, each once, in the order of the table.
    std::vector<ItemPlace> itemsOfRows (const juce::SparseSet<int>& rows) const;

    // The text of a cell; the item's column is empty below the item's
    // first row.
    juce::String cellText (int row, int column) const;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::String getCellTooltip (int row, int column) override { return cellText (row, column); }

    // Told when the chosen rows change.
    std::function<void()> onSelectionChanged;
    void selectedRowsChanged (int) override;

private:
    const Comparison& comparison;
};
