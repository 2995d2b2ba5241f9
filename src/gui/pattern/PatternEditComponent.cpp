/*
 * Shows the bank's patterns as a fixed number of table rows: the row number is painted, while
 * name, length and sample number are cell components that are created only while the pattern page
 * is current. Every edit is made on a copy of the pattern and recorded with the undo manager as a
 * single transaction. The selected row and the context's current pattern follow each other:
 * choosing a row sets the current pattern and broadcasts dataChanged, and refresh selects the
 * current pattern again without notifying, which keeps the two from calling each other in a loop.
 * Dropped files are posted as messages and opened later in handleMessage, and cut, copy, paste and
 * clear work on the selected row through BankItemOperations.
 */
#include "gui/pattern/PatternEditComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"
#include "commands/CommandContext.h"
#include "commands/CommandIds.h"
#include "data/CZQVClipboard.h"
#include "data/DataCenter.h"
#include "files/FileManager.h"
#include "gui/browser/BrowserDrag.h"
#include "gui/pattern/SampleNumberSelector.h"
#include "gui/pattern/SequenceLengthSelector.h"
#include "gui/pattern/SequenceNameEditor.h"
#include "gui/widgets/FontManager.h"
#include "gui/widgets/PageSkin.h"
#include "history/ActionContext.h"
#include "history/BankItemOperations.h"
#include "history/SetNewActions.h"
#include "history/TransactionNames.h"
#include "resources/CZQVResource.h"

#include <utility>

namespace
{
constexpr int pageWidth = 560, pageHeight = 400;
constexpr int headerHeight = 25;
const juce::Colour rowLineColour (0xffa3a3a3);
const juce::Colour selectedRowColour (0xffd3d3d3);
const juce::Colour dropRowColour (0xffaaaaaa);
// Selected and drop rows are shaded at this opacity over the white row fill.
constexpr float rowShadeAlpha = 0.5f;

struct CommandName
{
    int commandId;
    const char* nameKey;
};

// The only commands this page answers itself; each one's name is looked up by the key beside it.
const CommandName patternCommands[] = {
    { CommandIds::cut,   "Command_Name_Edit_CutSequence" },
    { CommandIds::copy,  "Command_Name_Edit_CopySequence" },
    { CommandIds::paste, "Command_Name_Edit_PasteSequence" },
    { CommandIds::clear, "Command_Name_Edit_ClearSequence" },
};
}

// A file dropped for a row. The message owns the path, so nothing is lost
// when the page is gone before it arrives.
class PatternEditComponent::FileDropMessage : public BroadcastMessage
{
public:
    // The row travels in the message's int argument, which handleMessage reads back as
    // intArgument.
    FileDropMessage (int row, const juce::File& droppedFile)
        : BroadcastMessage (MessageIds::patternTableEvent, row), file (droppedFile) {}

    const juce::File file;
};

PatternEditComponent::PatternEditComponent (CommandContext& commandContext, juce::ApplicationCommandManager& commands)
    : BankEditBaseComponent ("PatternEdit", commandContext), commandManager (commands)
{
    setUpList();

    setUpButton (receiveButton, "RECEIVE", "ButtonReceive");
    receiveButton.setCommandToTrigger (&commandManager, CommandIds::receivePatternSet, true);
    setUpButton (transmitButton, "TRANSMIT", "ButtonTransmit");
    // Transmit is not bound with setCommandToTrigger like the others but invokes its command
    // itself on click.
    transmitButton.onClick = [this] { commandManager.invoke (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::transmitPatternSet), true); };
    setUpButton (loadButton, "LOAD", "ButtonPatternLoad");
    loadButton.setCommandToTrigger (&commandManager, CommandIds::openPatternSet, true);
    setUpButton (saveButton, "SAVE", "ButtonSave");
    saveButton.setCommandToTrigger (&commandManager, CommandIds::savePatternSet, true);
    setUpButton (importButton, "IMPORT SMF", "ButtonImport");
    importButton.setCommandToTrigger (&commandManager, CommandIds::importSmf, true);
    setUpButton (exportButton, "EXPORT SMF", "ButtonExport");
    exportButton.setCommandToTrigger (&commandManager, CommandIds::exportSmf, true);

    setUpChannelLabel (globalChannelLabel);
    setUpChannelLabel (keyboardChannelLabel);

    setWantsKeyboardFocus (true);
    setSize (pageWidth, pageHeight);
    // Rows, selection and channel labels are filled before the page is first shown, and the
    // transmit notice is shown at once.
    refresh();
    showTransmitNotice();
}

PatternEditComponent::~PatternEditComponent()
{
    // The list drops its pointer to the look-and-feel before the members are destroyed, so it
    // never refers to one that is already gone.
    list.setLookAndFeel (nullptr);
}

void PatternEditComponent::setUpList()
{
    struct ColumnRecord { int id; const char* titleKey; int width; };
    const ColumnRecord columns[] = {
        { numberColumn, "SeqEdit_Column_Number",       40 },
        { nameColumn,   "SeqEdit_Column_Name",         100 },
        { lengthColumn, "SeqEdit_Column_Length",       65 },
        { sampleColumn, "SeqEdit_Column_SampleNumber", 190 },
    };

    auto& header = list.getHeader();
    // The number column cannot be made narrower than its 40 pixels; the others can shrink to 50,
    // and no column has a maximum width.
    for (auto& column : columns)
        header.addColumn (CZQVResource::text (column.titleKey), column.id, column.width,
                          column.id == numberColumn ? column.width : 50, -1,
                          juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable);

    header.setPopupMenuActive (false);
    list.setAutoSizeMenuOptionShown (false);
    list.setHeaderHeight (headerHeight);
    list.setLookAndFeel (&look);
    addAndMakeVisible (list);
}

void PatternEditComponent::setUpButton (juce::ImageButton& button, const juce::String& text, const juce::String& imagePrefix)
{
    button.setButtonText (text);
    PageSkin::setButtonImages (button, imagePrefix, imagePrefix + "Down");
    addAndMakeVisible (button);
}

void PatternEditComponent::setUpChannelLabel (juce::Label& label)
{
    label.setFont (juce::Font (FontManager::resolveFace ("Arial"), 15.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);
}

//==============================================================================
const SequenceData* PatternEditComponent::getPattern (int row) const
{
    // Null when there is no data center.
    auto* dataCenter = context.getDataCenter();
    return dataCenter != nullptr ? dataCenter->getEditBank().getPattern (row) : nullptr;
}

juce::String PatternEditComponent::getSampleName (int sampleIndex) const
{
    auto* dataCenter = context.getDataCenter();
    return dataCenter != nullptr ? dataCenter->getEditBank().getSample (sampleIndex).getName() : juce::String();
}

// The change is applied to a copy and recorded as its own undoable action; nothing happens without
// a pattern for the row or without an undo manager.
void PatternEditComponent::editPattern (int row, const std::function<void (SequenceData&)>& change)
{
    const auto* pattern = getPattern (row);
    auto* history = context.getUndoManager();
    if (pattern == nullptr || history == nullptr)
        return;

    SequenceData copy (*pattern);
    change (copy);
    // Each edit opens a new transaction, so one undo takes back exactly one change.
    history->beginNewTransaction (TransactionNames::editSequenceParameter);
    history->perform (new SetNewSequenceAction (row, copy));
}

void PatternEditComponent::refresh()
{
    list.updateContent();
    list.repaint();
    // The selection follows the context's current pattern without notifying, so
    // selectedRowsChanged does not fire and broadcast dataChanged again, which would bring refresh
    // back here.
    juce::SparseSet<int> currentRow;
    currentRow.addRange ({ context.getCurrentPattern(), context.getCurrentPattern() + 1 });
    list.setSelectedRows (currentRow, juce::dontSendNotification);

    if (auto* dataCenter = context.getDataCenter())
    {
        // Fields hold channels 1 to 16 as 0 to 15.
        const auto& global = dataCenter->getGlobalData();
        // A stored field of 0 is shown as 1, and 15 as 16.
        globalChannelLabel.setText (juce::String (global.getField (GlobalData::globalMidiChannel) + 1), juce::dontSendNotification);
        keyboardChannelLabel.setText (juce::String (global.getField (GlobalData::keyboardMidiChannel) + 1), juce::dontSendNotification);
    }
}

void PatternEditComponent::showTransmitNotice()
{
    auto* actions = ActionContext::getCurrent();
    // A notice is shown only when a CommandGui, the action context, its notice manager and a
    // pattern-set notice all exist.
    const bool notice = context.getCommandGui() != nullptr && actions != nullptr && actions->transmitNotices != nullptr
                        && actions->transmitNotices->getPatternSetNotice();

    // setBlinking is called only when the notice differs from the button's toggle state.
    if (notice != transmitButton.getToggleState())
        transmitButton.setBlinking (notice);
}

void PatternEditComponent::handleMessage (const juce::Message& message)
{
    // FileDropMessage is also a BroadcastMessage, so it has to be tested first or it would be
    // taken for a plain broadcast.
    if (auto* drop = dynamic_cast<const FileDropMessage*> (&message))
        openDroppedFile (drop->intArgument, drop->file);
    else if (auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message))
    {
        if (broadcast->id == MessageIds::dataChanged)
            refresh();
        else if (broadcast->id == MessageIds::transmitNoticesChanged)
            showTransmitNotice();
    }
}

//==============================================================================
void PatternEditComponent::paint (juce::Graphics& g)
{
    PageSkin::paintBackground (g, getLocalBounds(), "BackgroundPattern");
}

void PatternEditComponent::resized()
{
    // Positions are fixed; only the list's height follows the page, so a height of 400 gives a
    // list 355 high.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = {
        { &list,                 { 112, 20, 423, getHeight() - 45 } },
        { &receiveButton,        { 24, 28, 64, 17 } },
        { &transmitButton,       { 24, 52, 64, 17 } },
        { &loadButton,           { 24, 90, 64, 17 } },
        { &saveButton,           { 24, 115, 64, 17 } },
        { &importButton,         { 24, 152, 64, 17 } },
        { &exportButton,         { 24, 177, 64, 17 } },
        { &globalChannelLabel,   { 16, 241, 80, 16 } },
        { &keyboardChannelLabel, { 16, 293, 80, 16 } },
    };

    for (auto& [child, bounds] : layout)
        child->setBounds (bounds);
}

//==============================================================================
int PatternEditComponent::getNumRows()
{
    // The row count is fixed whatever the bank holds.
    return SequenceSet::numPatterns;
}

void PatternEditComponent::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool rowIsSelected)
{
    g.fillAll (juce::Colours::white);

    // The drop row is shaded only when it is not selected; a selected row keeps the selection
    // shade.
    if (list.isDragOver() && row == list.getDropRow() && ! rowIsSelected)
        g.fillAll (dropRowColour.withAlpha (rowShadeAlpha));
    else if (rowIsSelected)
        g.fillAll (selectedRowColour.withAlpha (rowShadeAlpha));

    g.setColour (rowLineColour);
    auto& header = list.getHeader();
    // A one-pixel line at the right edge of each visible column, and one along the bottom of the
    // row.
    for (int i = 0; i < header.getNumColumns (true); ++i)
        g.fillRect (header.getColumnPosition (i).getRight() - 1, 0, 1, height - 1);

    g.fillRect (0, height - 1, width, 1);
}

void PatternEditComponent::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    // Only the number is painted; the other columns are cell components.
    if (columnId != numberColumn)
        return;

    g.setColour (juce::Colours::black);
    g.setFont (FontManager::fontFor ("PatternListItems"));
    // Rows are shown counting from 1.
    g.drawText (juce::String (row + 1), 0, 0, width, height, juce::Justification::centred, false);
}

// An existing cell of the right type is reused and pointed at the new row; any other is deleted,
// because the table owns what it is given and expects the returned component in its place.
template <typename Cell>
juce::Component* PatternEditComponent::cellFor (int row, juce::Component* existing)
{
    if (auto* cell = dynamic_cast<Cell*> (existing))
    {
        cell->showRow (row);
        return cell;
    }

    delete existing;
    return new Cell (*this, row);
}

juce::Component* PatternEditComponent::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    // Off the pattern page no cells are made and existing ones are deleted.
    if (isShown())
    {
        switch (columnId)
        {
            case nameColumn:   return cellFor<SequenceNameEditor> (row, existing);
            case lengthColumn: return cellFor<SequenceLengthSelector> (row, existing);
            case sampleColumn: return cellFor<SampleNumberSelector> (row, existing);
            default:           break;
        }
    }

    delete existing;
    return nullptr;
}

bool PatternEditComponent::isShown() const
{
    auto* gui = context.getCommandGui();
    return gui != nullptr && gui->getCurrentPage() == CommandGui::patternPage;
}

void PatternEditComponent::selectedRowsChanged (int lastRowSelected)
{
    // A negative row means nothing is selected; nothing is set or broadcast.
    if (lastRowSelected < 0)
        return;

    // A row outside the patterns, or the current one, is not set, but dataChanged is still
    // broadcast.
    if (lastRowSelected < SequenceSet::numPatterns && lastRowSelected != context.getCurrentPattern())
        context.setCurrentPattern (lastRowSelected);

    // Listeners, this page among them, refresh, which selects the current pattern again.
    MessageEngine::broadcast (MessageIds::dataChanged);
}

juce::var PatternEditComponent::getDragSourceDescription (const juce::SparseSet<int>&)
{
    // CustomTableListBox matches this description to recognise a drag of its own rows.
    return CustomTableListBox::rowDragDescription;
}

void PatternEditComponent::makeCurrent (int row)
{
    // Rows out of range or already current change nothing and broadcast nothing.
    if (row >= 0 && row < SequenceSet::numPatterns && row != context.getCurrentPattern())
    {
        context.setCurrentPattern (row);
        MessageEngine::broadcast (MessageIds::dataChanged);
    }
}

void PatternEditComponent::moveRow (int source, int target, bool copy)
{
    auto* dataCenter = context.getDataCenter();
    auto* history = context.getUndoManager();
    auto* clipboard = CZQVClipboard::getInstancePointer();

    // -1 from a drop over the header, and a drop on the source row itself, are both ignored.
    if (dataCenter == nullptr || history == nullptr || clipboard == nullptr
        || source < 0 || target < 0 || source == target)
        return;

    BankItemOperations operations (*dataCenter, *history, *clipboard);
    // The target becomes the current pattern only when the operation reports success.
    const bool done = copy ? operations.copyPatternOver (source, target) : operations.swapPatterns (source, target);

    if (done)
        makeCurrent (target);
}

//==============================================================================
bool PatternEditComponent::isFileOfType (const SourceDetails& details, int fileType)
{
    const auto file = BrowserDrag::fileOf (details);
    auto* formats = FileFormatManager::getInstancePointer();
    // False when the file is missing or there is no FileFormatManager.
    return file.existsAsFile() && formats != nullptr && formats->getFileType (file) == fileType;
}

bool PatternEditComponent::isInterestedInDragSource (const SourceDetails& details)
{
    // The page itself accepts pattern-set files; SMF files, library patterns and row moves go to
    // the list.
    return isFileOfType (details, FileFormatManager::sequenceSet);
}

void PatternEditComponent::itemDropped (const SourceDetails& details)
{
    // A drop on the page has no row, so 0 is sent, and it is posted only to this page.
    postFileDrop (0, BrowserDrag::fileOf (details), true);
}

void PatternEditComponent::postFileDrop (int row, const juce::File& file, bool toPageOnly)
{
    // Drops from the list go through the message engine instead of straight to this page.
    if (toPageOnly)
        postMessage (new FileDropMessage (row, file));
    else if (auto* engine = MessageEngine::getInstancePointer())
        engine->post (new FileDropMessage (row, file));
}

// Rows outside the list have no pattern to import into.
void PatternEditComponent::openDroppedFile (int row, const juce::File& file)
{
    auto* formats = FileFormatManager::getInstancePointer();
    auto* files = context.getFileManager();
    if (formats == nullptr || files == nullptr)
        return;

    // A pattern set loads whatever row was given; an SMF file needs a row inside the list, so -1
    // is ignored.
    const int type = formats->getFileType (file);

    if (type == FileFormatManager::sequenceSet)
        files->loadPatternSetFile (file);
    else if (type == FileFormatManager::smf && row >= 0 && row < SequenceSet::numPatterns)
        files->importSmfFile (file, row);

    // The focus comes back to the page because MainComponent sends commands here only while the
    // page holds the focus.
    grabKeyboardFocus();
}

//==============================================================================
juce::ApplicationCommandTarget* PatternEditComponent::getNextCommandTarget()
{
    // The nearest parent that is a command target, such as MainComponent, comes next.
    return findFirstTargetParentComponent();
}

void PatternEditComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (auto& command : patternCommands)
        commands.add (command.commandId);
}

void PatternEditComponent::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    for (auto& command : patternCommands)
    {
        if (command.commandId != commandId)
            continue;

        const auto name = CZQVResource::text (command.nameKey);
        info.setInfo (name, name, CZQVResource::text ("Command_Category_Edit"), 0);
        // Every pattern command is active only while the GUI is not busy and the main component is
        // not modal.
        info.setActive (isGuiFree());
    }
}

bool PatternEditComponent::isGuiFree() const
{
    auto* gui = context.getCommandGui();
    return gui != nullptr && ! gui->isBusy() && ! gui->isMainComponentModal();
}

bool PatternEditComponent::perform (const InvocationInfo& info)
{
    auto* dataCenter = context.getDataCenter();
    auto* history = context.getUndoManager();
    auto* clipboard = CZQVClipboard::getInstancePointer();
    if (dataCenter == nullptr || history == nullptr || clipboard == nullptr)
        return false;

    BankItemOperations operations (*dataCenter, *history, *clipboard);
    const int row = list.getSelectedRow();

    switch (info.commandID)
    {
        // Each command reports that it was handled, whatever the operation did.
        case CommandIds::cut:   operations.cutPattern (row); return true;
        case CommandIds::copy:  operations.copyPattern (row); return true;
        case CommandIds::paste: operations.pastePattern (row); return true;
        case CommandIds::clear: operations.clearPattern (row); return true;
        default:                return false;
    }
}
