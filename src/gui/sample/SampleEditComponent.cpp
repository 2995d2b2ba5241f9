/*
 * Builds the sample page: a slot select strip on top, a parameter panel below it and, when the
 * preferences or a showWaveformEditor message ask for it, a waveform editor filling the rest. As a
 * command target it handles Cut, Copy, Paste and Clear, which act through BankItemOperations on
 * the edit bank's current sample index and are refused while the GUI is busy or modal. It accepts
 * sample files dragged from the browser or the operating system and gives the first one to the
 * file manager for the current sample. Dropped folders are imported by the select strip as a kit
 * into the slot under the drop.
 */
#include "gui/sample/SampleEditComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "commands/CommandContext.h"
#include "commands/CommandIds.h"
#include "data/CZQVClipboard.h"
#include "data/DataCenter.h"
#include "files/FileFormatManager.h"
#include "files/FileManager.h"
#include "gui/browser/BrowserDrag.h"
#include "gui/waveform/WaveformEditComponent.h"
#include "history/BankItemOperations.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"

SampleEditComponent::SampleEditComponent (CommandContext& commandContext, juce::ApplicationCommandManager& commands,
                                          juce::ApplicationCommandTarget& next)
    : BankEditBaseComponent ("SampleEdit", commandContext), commandManager (commands), nextTarget (next),
      selectStrip (commandContext, commands), parameterPanel (commandContext, commands)
{
    // The page takes keyboard focus, and grabs it again on a click and after a file is loaded.
    setWantsKeyboardFocus (true);
    addAndMakeVisible (selectStrip);
    addAndMakeVisible (parameterPanel);

    auto* prefs = PreferencesData::getInstancePointer();
    // The waveform editor appears at construction only when the preference flag is set; otherwise
    // it waits for the show message.
    if (prefs != nullptr && prefs->getFlag (PreferencesData::showWaveformEditor))
        showWaveformEditor();
}

SampleEditComponent::~SampleEditComponent() = default;

std::unique_ptr<juce::Component> SampleEditComponent::createWaveformEditor()
{
    std::unique_ptr<juce::Component> editor;

    // Without preferences the editor is an empty component, so the layout code still has a
    // component to place.
    if (auto* prefs = PreferencesData::getInstancePointer())
        editor = std::make_unique<WaveformEditComponent> (context, commandManager, *prefs);
    else
        editor = std::make_unique<juce::Component>();

    // The name is set on either kind of editor.
    editor->setName ("WaveformEditor");
    return editor;
}

void SampleEditComponent::showWaveformEditor()
{
    if (waveformEditor == nullptr)
    {
        waveformEditor = createWaveformEditor();
        addAndMakeVisible (*waveformEditor);
    }
    // The layout is redone even when the editor already existed.
    resized();
}

void SampleEditComponent::hideWaveformEditor()
{
    // Destroying the editor removes it from the page; the strip and the panel keep their places
    // and the area below stays empty.
    waveformEditor.reset();
}

void SampleEditComponent::resized()
{
    selectStrip.setTopLeftPosition (0, 0);
    parameterPanel.setTopLeftPosition (0, selectStrip.getBottom());

    if (waveformEditor != nullptr)
    {
        const int top = parameterPanel.getBottom();
        // An editor with no width yet, as right after creation, gets the page width; after that
        // its own width is kept.
        const int width = waveformEditor->getWidth() > 0 ? waveformEditor->getWidth() : pageWidth;
        // The editor takes the height left below the panel, never less than zero: with a page
        // height of 300 and a top of 350 it gets 0.
        waveformEditor->setBounds (0, top, width, juce::jmax (0, getHeight() - top));
    }
}

void SampleEditComponent::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}

void SampleEditComponent::handleMessage (const juce::Message& message)
{
    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    // Only the showWaveformEditor broadcast is handled; a nonzero int argument shows the editor
    // and zero hides it.
    if (broadcast == nullptr || broadcast->id != MessageIds::showWaveformEditor)
        return;

    if (broadcast->intArgument != 0)
        showWaveformEditor();
    else
        hideWaveformEditor();
}

//==============================================================================
void SampleEditComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ CommandIds::cut, CommandIds::copy, CommandIds::paste, CommandIds::clear });
}

void SampleEditComponent::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    const char* nameKey = nullptr;
    switch (commandId)
    {
        case CommandIds::cut:   nameKey = "Command_Name_Edit_CutSample"; break;
        case CommandIds::copy:  nameKey = "Command_Name_Edit_CopySample"; break;
        case CommandIds::paste: nameKey = "Command_Name_Edit_PasteSample"; break;
        case CommandIds::clear: nameKey = "Command_Name_Edit_ClearSample"; break;
        default: return;
    }

    const auto name = CZQVResource::text (nameKey);
    info.setInfo (name, name, CZQVResource::text ("Command_Category_Edit"), 0);
    // The commands show as inactive while the GUI is busy, modal or absent.
    info.setActive (areSampleCommandsEnabled());
}

bool SampleEditComponent::areSampleCommandsEnabled() const
{
    auto* gui = context.getCommandGui();
    return gui != nullptr && ! gui->isBusy() && ! gui->isMainComponentModal();
}

int SampleEditComponent::getSelectedIndex() const
{
    auto* dataCenter = context.getDataCenter();
    // Without a data center, index 0 is used.
    return dataCenter != nullptr ? dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex() : 0;
}

bool SampleEditComponent::perform (const InvocationInfo& invocation)
{
    auto* dataCenter = context.getDataCenter();
    auto* history = context.getUndoManager();
    auto* clipboard = CZQVClipboard::getInstancePointer();

    // Returning false leaves the command unperformed when a service is missing or the GUI is busy
    // or modal.
    if (dataCenter == nullptr || history == nullptr || clipboard == nullptr || ! areSampleCommandsEnabled())
        return false;

    // The index is read when the command runs, so it is the edit bank's current sample at that
    // moment.
    BankItemOperations operations (*dataCenter, *history, *clipboard);
    const int index = getSelectedIndex();

    switch (invocation.commandID)
    {
        case CommandIds::cut:   operations.cutSample (index); return true;
        case CommandIds::copy:  operations.copySample (index); return true;
        case CommandIds::paste: operations.pasteSample (index); return true;
        case CommandIds::clear: operations.clearSample (index); return true;
        default:                return false;
    }
}

//==============================================================================
bool SampleEditComponent::isSampleFile (const juce::File& file)
{
    const int type = FileFormatManager::typeOf (file);
    // Both native sample data and importable audio count. A path to a folder or to nothing fails
    // existsAsFile().
    return file.existsAsFile() && (type == FileFormatManager::sampleData || type == FileFormatManager::importableAudio);
}

juce::File SampleEditComponent::firstSampleFile (const juce::StringArray& paths)
{
    // Relative paths are skipped, the first matching path wins, and an empty File means no match.
    for (auto& path : paths)
        if (juce::File::isAbsolutePath (path) && isSampleFile (juce::File (path)))
            return juce::File (path);
    return {};
}

juce::File SampleEditComponent::firstFolder (const juce::StringArray& paths)
{
    for (auto& path : paths)
        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
            return juce::File (path);
    return {};
}

bool SampleEditComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return isSampleFile (BrowserDrag::fileOf (details.description, details.sourceComponent.get()));
}

void SampleEditComponent::itemDropped (const SourceDetails& details)
{
    loadIntoSelectedSample (BrowserDrag::fileOf (details.description, details.sourceComponent.get()));
}

bool SampleEditComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The page is interested when at least one dropped path is a sample file or a folder.
    return firstSampleFile (files) != juce::File() || firstFolder (files) != juce::File();
}

void SampleEditComponent::filesDropped (const juce::StringArray& files, int x, int y)
{
    // A sample file wins over folders: if a folder and a sample file are dropped together, only
    // the file is loaded.
    if (const auto file = firstSampleFile (files); file != juce::File())
        return loadIntoSelectedSample (file);

    // The drop point is mapped into the strip's coordinates; a drop outside any slot sends the kit
    // to the current sample's slot.
    const int slot = selectStrip.slotAt (selectStrip.getLocalPoint (this, juce::Point<int> (x, y)));
    selectStrip.importKitLater (firstFolder (files), slot >= 0 ? slot : getSelectedIndex());
}

void SampleEditComponent::loadIntoSelectedSample (const juce::File& file)
{
    auto* files = context.getFileManager();
    if (files == nullptr || ! isSampleFile (file))
        return;

    // The file goes to the file manager with the current sample index; nothing happens without a
    // file manager or for a file that is not a sample.
    files->handOverSampleFile (getSelectedIndex(), file);
    grabKeyboardFocus();
}
