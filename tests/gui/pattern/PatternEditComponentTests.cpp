/*
 * Tests the pattern page on its own over a MainWindowBench. It covers layout, row shading, the
 * transmit notice, drops of files and rows, cell editors that write pattern bytes through undoable
 * actions, refreshing from the data and the clear command. The fixture sets the bench's page to
 * the pattern page before PatternEditComponent is built, because member order runs
 * OnThePatternPage first. Tests edit the bench's data directly, then refreshViews broadcasts a
 * data change and delivers it. Results are read back through the list's cell components, the
 * bench's data and the undo history's last description.
 */
#include "gui/main/MainWindowTestSupport.h"

#include "app/MessageIds.h"
#include "commands/CommandIds.h"
#include "files/DataFileAccess.h"
#include "gui/browser/BrowserDrag.h"
#include "gui/main/MainComponent.h"
#include "gui/pattern/PatternEditComponent.h"
#include "gui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using DialogTestSupport::findNamed;

namespace
{
// Cells exist only while the pattern page is the current page.
struct OnThePatternPage
{
    explicit OnThePatternPage (MainWindowBench& window) { window.bench.gui.page = CommandGui::patternPage; }
};

struct PatternEditComponentTest : ::testing::Test
{
    MainWindowBench window;
    // Must stay declared before page, so that the page is already current when the component is
    // built.
    OnThePatternPage patternPage { window };
    PatternEditComponent page { window.bench, window.commandManager };

    // The cast is dereferenced unchecked: the page must hold a CustomTableListBox named "Pattern
    // List".
    CustomTableListBox& list() { return *dynamic_cast<CustomTableListBox*> (findNamed (page, "Pattern List")); }
    SequenceData& pattern (int row) { return *window.bench.dataCenter->getEditBank().getPattern (row); }
    juce::UndoManager& history() { return window.bench.history; }

    // As the Host does after every change of the history.
    void refreshViews()
    {
        MessageEngine::broadcast (MessageIds::dataChanged);
        DialogTestSupport::deliverPosted();
    }

    juce::ComboBox& cellBox (int columnId, int row)
    {
        auto* cell = list().getCellComponent (columnId, row);
        // Returns the first ComboBox found anywhere inside the cell.
        return *dynamic_cast<juce::ComboBox*> (DialogTestSupport::findChild (*cell, [] (juce::Component& c)
        {
            return dynamic_cast<juce::ComboBox*> (&c) != nullptr;
        }));
    }

    // Passing true asks for the row's bounds relative to the list, so the centre can be used as a
    // drop or drag position on it.
    juce::Point<int> pointInRow (int row) { return list().getRowPosition (row, true).getCentre(); }

    void dropOnList (const juce::String& description, juce::Component& source, juce::Point<int> position)
    {
        const juce::DragAndDropTarget::SourceDetails details (description, &source, position);
        // A failed assert here returns only from this helper, so the drop is skipped but the
        // calling test goes on.
        ASSERT_TRUE (list().isInterestedInDragSource (details));
        list().itemDropped (details);
        DialogTestSupport::deliverPosted();
    }
};

// Format 0, one track, 96 ticks a quarter: one middle C of a quarter note.
const uint8_t oneNoteSmf[] = {
    'M', 'T', 'h', 'd', 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x60,
    'M', 'T', 'r', 'k', 0x00, 0x00, 0x00, 0x0C,
    0x00, 0x90, 0x3C, 0x64,
    0x60, 0x80, 0x3C, 0x00,
    0x00, 0xFF, 0x2F, 0x00,
};
}

TEST_F (PatternEditComponentTest, ChildrenSitWhereTheLayoutPutsThem)
{
    // The list's height is 460 - 45 = 415, so it follows the page's height.
    page.setSize (560, 460);
    const std::pair<const char*, juce::Rectangle<int>> labels[] = {
        { "Pattern List",          { 112, 20, 423, 460 - 45 } },
        { "global midi channel",   { 16, 241, 80, 16 } },
        { "keyboard midi channel", { 16, 293, 80, 16 } },
    };
    const std::pair<const char*, juce::Rectangle<int>> buttons[] = {
        { "RECEIVE",    { 24, 28, 64, 17 } },
        { "TRANSMIT",   { 24, 52, 64, 17 } },
        { "LOAD",       { 24, 90, 64, 17 } },
        { "SAVE",       { 24, 115, 64, 17 } },
        { "IMPORT SMF", { 24, 152, 64, 17 } },
        { "EXPORT SMF", { 24, 177, 64, 17 } },
    };

    for (auto& [name, bounds] : labels)
        EXPECT_EQ (findNamed (page, name)->getBounds(), bounds) << name;
    for (auto& [text, bounds] : buttons)
        EXPECT_EQ (DialogTestSupport::findButton (page, text)->getBounds(), bounds) << text;

    auto& header = list().getHeader();
    EXPECT_EQ (list().getHeaderHeight(), 25);
    // Header columns are looked up by their column ids, not by their position.
    EXPECT_EQ (header.getColumnName (4), "KEYBOARD MODE SAMPLE No.");
    EXPECT_EQ (header.getColumnWidth (2), 100);
}

TEST_F (PatternEditComponentTest, RowsAreShadedWhenSelectedAndUnderADrag)
{
    // Row 1 is selected and a row drag hovers over row 4, so both shades can be read from one
    // render.
    list().selectRow (1);
    list().itemDragEnter ({ "SequenceListDrag", &list(), pointInRow (4) });
    const auto image = WidgetTestSupport::render (list());
    // Samples the list at x 5, level with the middle of the given row.
    const auto shade = [&] (int row) { return image.getPixelAt (5, pointInRow (row).y); };

    EXPECT_TRUE (WidgetTestSupport::closeTo (shade (0), juce::Colours::white)) << shade (0).toString();
    // The selected row is blended halfway from white toward one grey, and the row under the drag
    // is blended halfway toward another.
    EXPECT_TRUE (WidgetTestSupport::closeTo (shade (1), juce::Colours::white.interpolatedWith (juce::Colour (0xffd3d3d3), 0.5f)))
        << shade (1).toString();
    EXPECT_TRUE (WidgetTestSupport::closeTo (shade (4), juce::Colours::white.interpolatedWith (juce::Colour (0xffaaaaaa), 0.5f)))
        << shade (4).toString();
    // y 5 lies inside the 25-pixel header.
    EXPECT_EQ (image.getPixelAt (20, 5), juce::Colour (0xffb2b2b2));
    EXPECT_EQ (image.getPixelAt (39, pointInRow (0).y), juce::Colour (0xffa3a3a3));   // the first column's right edge

    list().itemDragExit ({ "SequenceListDrag", &list(), {} });
    EXPECT_FALSE (list().isDragOver());
}

TEST_F (PatternEditComponentTest, TheTransmitButtonBlinksWithThePatternSetNotice)
{
    auto* transmit = DialogTestSupport::findButton (page, "TRANSMIT");
    // The notice arrives as a posted message, so it is delivered before the toggle state is read.
    window.bench.notices.setPatternSetNotice (true);
    DialogTestSupport::deliverPosted();
    EXPECT_TRUE (transmit->getToggleState());

    window.bench.notices.setPatternSetNotice (false);
    DialogTestSupport::deliverPosted();
    EXPECT_FALSE (transmit->getToggleState());
}

TEST_F (PatternEditComponentTest, APatternSetFileDroppedOnThePageIsLoaded)
{
    SequenceSet patterns;
    patterns.getPattern (9)->setName ("DROPPED");
    const auto file = window.bench.folders.temp.folder.getChildFile ("set.plvr_seq");
    // write returns an empty string on success.
    ASSERT_EQ (DataFileAccess::write (patterns, file), "");
    juce::Component browserItem;
    browserItem.getProperties().set (BrowserDrag::fullPathProperty, file.getFullPathName());
    const juce::DragAndDropTarget::SourceDetails details (BrowserDrag::description, &browserItem, { 5, 5 });

    // The list refuses browser file drops; the page around it accepts them.
    EXPECT_FALSE (list().isInterestedInDragSource (details));
    ASSERT_TRUE (page.isInterestedInDragSource (details));
    page.itemDropped (details);
    DialogTestSupport::deliverPosted();
    EXPECT_EQ (pattern (9).getName(), "DROPPED");
    EXPECT_EQ (history().getUndoDescription(), "LoadSequence");
}

TEST_F (PatternEditComponentTest, AnUnsetKeyboardSampleShowsTheFirstAndChoosingStoresItsIndex)
{
    window.bench.sample (0).setName ("KICK");
    // 0xFF is past the 36 entries, so the box falls back to showing the first sample.
    pattern (2).getBytes()[480] = 0xFF;
    refreshViews();

    auto& box = cellBox (PatternEditComponent::sampleColumn, 2);
    EXPECT_EQ (box.getNumItems(), 36);
    EXPECT_EQ (box.getSelectedItemIndex(), 0);
    EXPECT_EQ (box.getItemText (0), "1: KICK");

    // Choosing the last item stores its index: 35 is 0x23.
    box.setSelectedItemIndex (35, juce::sendNotificationSync);
    EXPECT_EQ (pattern (2).getBytes()[480], 0x23);
    EXPECT_EQ (history().getUndoDescription(), "EditSequenceParameter");

    box.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (pattern (2).getBytes()[480], 0x00);
}

TEST_F (PatternEditComponentTest, ALengthIsWrittenBigEndianAndAShortBlockShowsNone)
{
    // Length id 99 is stored big-endian in bytes 8 and 9 as 0x00 0x63.
    cellBox (PatternEditComponent::lengthColumn, 1).setSelectedId (99, juce::sendNotificationSync);
    EXPECT_EQ (pattern (1).getBytes()[8], 0x00);
    EXPECT_EQ (pattern (1).getBytes()[9], 0x63);

    // A zero-filled 600-byte block, whose zero byte 480 selects the first sample while the length
    // box selects nothing.
    const juce::MemoryBlock shortBlock (600, true);
    pattern (4).setBlock (shortBlock.getData(), shortBlock.getSize());
    refreshViews();
    // -1 means no item is selected.
    EXPECT_EQ (cellBox (PatternEditComponent::lengthColumn, 4).getSelectedItemIndex(), -1);
    EXPECT_EQ (cellBox (PatternEditComponent::sampleColumn, 4).getSelectedItemIndex(), 0);

    // Choosing a length for the short block leaves its bytes as they were but still records an
    // undo step.
    cellBox (PatternEditComponent::lengthColumn, 4).setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (pattern (4).getBlock(), shortBlock);
    EXPECT_EQ (history().getUndoDescription(), "EditSequenceParameter");
}

TEST_F (PatternEditComponentTest, RefreshingShowsTheDataAndRecordsNothing)
{
    // Reads the text of the channel label with the given name.
    auto channelShown = [this] (const char* labelName) { return dynamic_cast<juce::Label*> (findNamed (page, labelName))->getText(); };
    refreshViews();
    EXPECT_EQ (channelShown ("global midi channel"), "1") << "the default global data";
    EXPECT_EQ (channelShown ("keyboard midi channel"), "2");

    pattern (5).setName ("GROOVE");
    pattern (5).setKeyboardSample (9);
    // Channels 4 and 16 in the low bits of bytes 1 and 2; the trims in byte 5.
    window.bench.dataCenter->getGlobalData().setImage ("\x46\x23\x1F\x11\x00\x1A\x00", 7);
    window.bench.currentPattern = 5;
    // Refreshing twice must still write nothing back, so the history stays empty.
    refreshViews();
    refreshViews();

    EXPECT_FALSE (history().canUndo());
    EXPECT_EQ (list().getSelectedRow(), 5);
    EXPECT_EQ (cellBox (PatternEditComponent::sampleColumn, 5).getSelectedItemIndex(), 9);
    EXPECT_EQ (channelShown ("global midi channel"), "4");
    EXPECT_EQ (channelShown ("keyboard midi channel"), "16");
    auto* name = dynamic_cast<juce::Label*> (findNamed (*list().getCellComponent (PatternEditComponent::nameColumn, 5),
                                                        "SequenceNameEditor"));
    EXPECT_EQ (name->getText(), "GROOVE");

    // Typed lower case is stored in upper case.
    name->setText ("break", juce::sendNotificationSync);
    EXPECT_EQ (pattern (5).getName(), "BREAK");
    EXPECT_EQ (history().getUndoDescription(), "EditSequenceParameter");
}

TEST_F (PatternEditComponentTest, ARowDroppedOnAnotherSwapsThemOrWithCtrlCopiesAndTheTargetBecomesCurrent)
{
    pattern (3).setName ("THREE");
    pattern (7).setName ("SEVEN");
    // Selecting a row makes it the bench's current pattern.
    list().selectRow (3);
    EXPECT_EQ (window.bench.currentPattern, 3);

    dropOnList ("SequenceListDrag", list(), pointInRow (7));
    EXPECT_EQ (pattern (3).getName(), "SEVEN");
    EXPECT_EQ (pattern (7).getName(), "THREE");
    EXPECT_EQ (window.bench.currentPattern, 7);
    EXPECT_EQ (history().getUndoDescription(), "SwapSequence");

    list().selectRow (3);
    // Dropping on the header or on the dragged row itself changes nothing.
    dropOnList ("SequenceListDrag", list(), { 100, 10 });   // onto the header
    dropOnList ("SequenceListDrag", list(), pointInRow (3));
    EXPECT_EQ (pattern (3).getName(), "SEVEN");
    EXPECT_EQ (window.bench.currentPattern, 3);

    // The modifiers are set globally and cleared right after the drop, so later drops see no Ctrl.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::ctrlModifier;
    dropOnList ("SequenceListDrag", list(), pointInRow (7));
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (pattern (3).getName(), "SEVEN");
    EXPECT_EQ (pattern (7).getName(), "SEVEN");
    EXPECT_EQ (window.bench.currentPattern, 7);
    EXPECT_EQ (history().getUndoDescription(), "CopySequence");
}

TEST_F (PatternEditComponentTest, AnSmfDroppedOnARowIsImportedThereAndBelowTheLastRowNowhere)
{
    // The list is made taller so that a point below the sixteenth row exists.
    page.setSize (560, 500);   // room below the sixteenth row
    const auto smf = window.bench.folders.temp.folder.getChildFile ("one note.mid");
    smf.replaceWithData (oneNoteSmf, sizeof (oneNoteSmf));
    juce::Component browserItem;
    browserItem.getProperties().set (BrowserDrag::fullPathProperty, smf.getFullPathName());
    // Kept to prove that a drop below the rows leaves row 15 as it was.
    const auto untouched = pattern (15).getBlock();

    dropOnList (BrowserDrag::description, browserItem, { 100, list().getHeight() - 5 });
    // The drop point maps to no row, which is why nothing is imported or recorded.
    EXPECT_EQ (list().rowAt ({ 100, list().getHeight() - 5 }), -1);
    EXPECT_FALSE (history().canUndo());
    EXPECT_EQ (pattern (15).getBlock(), untouched);

    dropOnList (BrowserDrag::description, browserItem, pointInRow (2));
    EXPECT_EQ (history().getUndoDescription(), "ImportSmf");
    // The import writes row 2, which now differs from the untouched row 15.
    EXPECT_NE (pattern (2).getBlock(), pattern (15).getBlock());
}

TEST_F (PatternEditComponentTest, ClearPatternActsOnTheSelectedRowWhileTheGuiIsFree)
{
    pattern (6).setName ("SIX");
    list().selectRow (6);

    juce::ApplicationCommandInfo info (CommandIds::clear);
    page.getCommandInfo (CommandIds::clear, info);
    EXPECT_EQ (info.shortName, "Clear Pattern Data");
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);

    ASSERT_TRUE (page.perform (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::clear)));
    // Clearing resets the pattern, including its name, to "INITPTRN".
    EXPECT_EQ (pattern (6).getName(), "INITPTRN");

    // A busy GUI disables the command; the flag is cleared again at the end of the test.
    window.bench.gui.busy = true;
    page.getCommandInfo (CommandIds::clear, info);
    EXPECT_NE (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    window.bench.gui.busy = false;
}
