/*
 * A table list box for the pattern page that sends its commands on to the page and accepts three
 * kinds of drops: rows dragged within itself, SMF files and library patterns. While a drag hovers
 * over it, it records dragOver and the row under the pointer and repaints, and the page reads both
 * back when it paints row backgrounds. Each drop is handed to the page with the row under the
 * pointer, and the highlight is then cleared.
 */
#include "gui/pattern/CustomTableListBox.h"

#include "gui/browser/BrowserDrag.h"
#include "gui/pattern/PatternEditComponent.h"

CustomTableListBox::CustomTableListBox (const juce::String& name, PatternEditComponent& owner)
    : juce::TableListBox (name, &owner), page (owner)
{
}

// The framework counts positions over the header as the first row.
int CustomTableListBox::rowAt (juce::Point<int> position) const
{
    // Over the header the result is -1, not 0: with a header 25 high, y = 10 gives -1.
    if (position.y < getHeaderHeight())
        return -1;

    return getRowContainingPosition (position.x, position.y);
}

juce::ApplicationCommandTarget* CustomTableListBox::getNextCommandTarget()
{
    return &page;
}

bool CustomTableListBox::isOwnRowDrag (const SourceDetails& details) const
{
    auto* source = details.sourceComponent.get();
    // A drag counts as its own only when the description matches and the source is this list or
    // one of its children, such as a cell component.
    return details.description.toString() == rowDragDescription && source != nullptr
        && (source == this || isParentOf (source));
}

bool CustomTableListBox::isInterestedInDragSource (const SourceDetails& details)
{
    return isOwnRowDrag (details) || PatternEditComponent::isFileOfType (details, FileFormatManager::smf)
        || PatternEditComponent::isLibraryPattern (details);
}

void CustomTableListBox::itemDragEnter (const SourceDetails& details)
{
    showDropRow (details.localPosition);
}

void CustomTableListBox::itemDragMove (const SourceDetails& details)
{
    showDropRow (details.localPosition);
}

void CustomTableListBox::itemDragExit (const SourceDetails&)
{
    endDrag();
}

void CustomTableListBox::showDropRow (juce::Point<int> position)
{
    dragOver = true;
    // Over the header dropRow becomes -1, so no row is highlighted.
    dropRow = rowAt (position);
    repaint();
}

void CustomTableListBox::endDrag()
{
    dragOver = false;
    dropRow = -1;
    repaint();
}

void CustomTableListBox::itemDropped (const SourceDetails& details)
{
    const int target = rowAt (details.localPosition);

    if (isOwnRowDrag (details))
        page.moveRow (getSelectedRow(), target, juce::ModifierKeys::getCurrentModifiers().isCtrlDown());
    else if (PatternEditComponent::isLibraryPattern (details))
        page.loadLibraryPattern (target, details);
    else
        page.postFileDrop (target, BrowserDrag::fileOf (details), false);

    // The highlight is cleared whatever the drop did.
    endDrag();
}
