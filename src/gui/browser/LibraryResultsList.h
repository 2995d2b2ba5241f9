#pragma once

#include "library/LibraryIndex.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CommandContext;

// The results of a library search, one row each: the name with its kind
// and format, and below it where it is. A click previews a sample or an
// audio file (a sample straight from inside its bank file or backup); a row
// drags as the browser's files do: samples onto keys (taken out of their
// bank file or backup into a sample file of their own first), patterns onto
// the rows of the pattern page, bank files onto the window.
class LibraryResultsList : public juce::ListBox,
                           private juce::ListBoxModel
{
public:
    static constexpr int rowHeight = 30;

    explicit LibraryResultsList (CommandContext& context);
    ~LibraryResultsList() override;

    void setItems (std::vector<LibraryIndex::Found> found);
    const std::vector<LibraryIndex::Found>& getItems() const { return items; }

    // Asked for by the pop-up menu of a sample or audio file.
    std::function<void (const LibraryIndex::Found&)> onWhereUsed;

    void preview (int row);

    // What a drag of the row carries (see BrowserDrag).
    juce::var dragDescriptionFor (int row);

    // Where a sample taken out of a bank file or backup for a drag is written.
    static juce::File extractionFolder();

private:
    int getNumRows() override { return (int) items.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    juce::String detailsOf (const LibraryItem& item) const;
    juce::String placeOf (const LibraryIndex::Found& found) const;
    juce::File extractSample (const LibraryIndex::Found& found);

    CommandContext& context;
    std::vector<LibraryIndex::Found> items;
};
