/*
 * The selected sample is shown as one note held on channel 1 of keyboardState, while mouse clicks
 * play channel 2. A click is posted as a KeyClickMessage, and handleMessage turns it into
 * selectSample, which sets the current sample, switches to the sample page and broadcasts
 * dataChanged. That broadcast comes back through the message engine into refresh, which holds the
 * new key. Drags between keys become undoable copy or swap actions, and files or folders dropped
 * on a key go to the file manager or to the kit import.
 */
#include "gui/sample/SampleSelectComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"
#include "archive/ArchiveCommands.h"
#include "audio/playback/AudioPlayerManager.h"
#include "commands/CommandContext.h"
#include "commands/CommandIds.h"
#include "data/DataCenter.h"
#include "files/FileManager.h"
#include "gui/browser/BrowserDrag.h"
#include "gui/sample/SampleImageButton.h"
#include "gui/widgets/ImageResourceManager.h"
#include "history/ActionContext.h"
#include "history/ParameterActions.h"
#include "history/SampleAudioActions.h"
#include "history/TransactionNames.h"
#include "prefs/PreferencesData.h"

#include <utility>

namespace
{
constexpr int selectionChannel = 1;   // the selected sample's key is held on it
constexpr int mouseChannel = 2;       // keys played by the mouse
// One key per sample, counted up from firstNote.
constexpr int lastNote = SampleSelectComponent::firstNote + SampleSet::numSamples - 1;
constexpr float whiteKeyWidth = 15.0f;
const juce::Colour keyDownOverlay (0xff960f00);
const juce::Colour buttonOverOverlay (0x44ffffff);

constexpr int dragDistance = 10;      // pixels the mouse moves before a key drags
constexpr int dragHoldMs = 500;       // or the time it is held down
// The drag image's text may shrink to 70 % of its size before it is cut.
constexpr int dragImageWidth = 152, dragImageHeight = 24;
constexpr float dragTextMinimumScale = 0.7f;
}

// A key clicked with the mouse, handled after the keyboard's own event.
class SampleSelectComponent::KeyClickMessage : public BroadcastMessage
{
public:
    // The sample index travels as the message's intArgument, which handleMessage reads back.
    explicit KeyClickMessage (int sampleIndex) : BroadcastMessage (keyClickedMessageId, sampleIndex) {}
};

SampleSelectComponent::SampleSelectComponent (CommandContext& commandContext, juce::ApplicationCommandManager& commands)
    : juce::Component ("SampleSelect"), context (commandContext), commandManager (commands)
{
    receiveButton.setButtonText ("RECEIVE");
    SampleImageButton::setSkinImages (receiveButton, "ButtonReceive", buttonOverOverlay);
    // Receive runs synchronously inside the click, while transmit is posted to run asynchronously.
    receiveButton.onClick = [this] { commandManager.invokeDirectly (CommandIds::receiveSample, false); };
    addAndMakeVisible (receiveButton);

    transmitButton.setButtonText ("TRANSMIT");
    SampleImageButton::setSkinImages (transmitButton, "ButtonTransmit", buttonOverOverlay);
    transmitButton.onClick = [this] { commandManager.invokeDirectly (CommandIds::transmitSample, true); };
    addAndMakeVisible (transmitButton);

    setUpKeyboard();

    audioInThruFxButton.setButtonText ("ON");
    audioInThruFxButton.onClick = [this] { toggleAudioInThruFx(); };
    addAndMakeVisible (audioInThruFxButton);

    setSize (stripWidth, stripHeight);
    refresh();

    // Listeners are added after the first refresh, so the note that refresh holds reaches no
    // handler yet.
    keyboardState.addListener (this);
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->addListener (this);
}

SampleSelectComponent::~SampleSelectComponent()
{
    // The engine may be gone by now, so its pointer is checked again rather than assumed.
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->removeListener (this);
    keyboardState.removeListener (this);
}

void SampleSelectComponent::setUpKeyboard()
{
    keyboard.setName ("sample select keyboard");
    keyboard.setAvailableRange (firstNote, lastNote);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setKeyWidth (whiteKeyWidth);
    // With the key mappings cleared, the computer keyboard plays none of the keys.
    keyboard.clearKeyMappings();
    keyboard.setMidiChannel (mouseChannel);
    // The keys are drawn down only for the selection channel (bit 0 stands for channel 1), so
    // notes played by the mouse are never shown as held.
    keyboard.setMidiChannelsToDisplay (1 << (selectionChannel - 1));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, keyDownOverlay);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, keyDownOverlay.withMultipliedAlpha (0.5f));
    addAndMakeVisible (keyboard);
}

int SampleSelectComponent::getSelectedSample() const
{
    // Without a data center the first sample counts as selected.
    auto* dataCenter = context.getDataCenter();
    return dataCenter != nullptr ? dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex() : 0;
}

void SampleSelectComponent::refresh()
{
    // All notes on the channel are released first, so exactly one key shows as held.
    keyboardState.allNotesOff (selectionChannel);
    keyboardState.noteOn (selectionChannel, firstNote + getSelectedSample(), 1.0f);

    if (auto* dataCenter = context.getDataCenter())
    {
        // Setting the state without a notification keeps onClick from firing and toggling the bank
        // again.
        audioInThruFxButton.setToggleState (dataCenter->getEditBank().getAudioInThruFx(), juce::dontSendNotification);
        audioInThruFxButton.updateImages();
    }

    updateTransmitBlink();
}

void SampleSelectComponent::updateTransmitBlink()
{
    auto* actions = ActionContext::getCurrent();
    auto* notices = actions != nullptr ? actions->transmitNotices : nullptr;
    const bool noticeOn = notices != nullptr && notices->getSampleNotice (getSelectedSample());

    // setBlinking is called only when the notice differs from the button's toggle state, so
    // repeated refreshes with the same notice leave the button alone.
    if (noticeOn != transmitButton.getToggleState())
        transmitButton.setBlinking (noticeOn);
}

void SampleSelectComponent::toggleAudioInThruFx()
{
    auto* dataCenter = context.getDataCenter();
    auto* history = context.getUndoManager();
    if (dataCenter == nullptr || history == nullptr)
        return;

    // The value is flipped (on gives 0, off gives 1) as an undoable transaction; the button itself
    // is only set from the bank in refresh.
    const bool on = dataCenter->getEditBank().getAudioInThruFx();
    history->beginNewTransaction (TransactionNames::editBankParameter);
    history->perform (new EditBankParameterAction (EditBankParameterAction::audioInThruFx, on ? 0 : 1));
}

// Only the mouse's channel: the selection's own note comes back here too.
void SampleSelectComponent::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float)
{
    // For example, note 62 selects sample 2. Posting the selection defers it until the keyboard
    // has finished handling its own event.
    if (channel == mouseChannel)
        postMessage (new KeyClickMessage (note - firstNote));
}

void SampleSelectComponent::selectSample (int index)
{
    // Out-of-range indexes, such as −1 from slotAt, are ignored.
    if (index < 0 || index >= SampleSet::numSamples || context.getDataCenter() == nullptr)
        return;

    context.setCurrentSample (index);

    // The page is switched only when it is not already the sample page.
    auto* gui = context.getCommandGui();
    if (gui != nullptr && gui->getCurrentPage() != CommandGui::samplePage)
        context.setCurrentPage (CommandGui::samplePage);

    // This broadcast is what makes refresh hold the newly selected key.
    MessageEngine::broadcast (MessageIds::dataChanged);
    autoPlay();
}

// The newly selected sample is heard at once while the waveform editor is
// shown; a playback that runs goes on with the new sample's range.
void SampleSelectComponent::autoPlay()
{
    auto* prefs = PreferencesData::getInstancePointer();
    auto* gui = context.getCommandGui();
    auto* player = context.getPlayerManager();

    // Auto play needs the preference flag, a shown waveform editor and a player; lacking any of
    // them, nothing is played.
    if (prefs == nullptr || ! prefs->getFlag (PreferencesData::targetSampleAutoPlay)
        || gui == nullptr || ! gui->isWaveformEditorShown() || player == nullptr)
        return;

    if (player->isPlaying())
        player->updateSelection();
    else
        player->play();
}

//==============================================================================
bool SampleSelectComponent::shouldStartDrag (const juce::MouseEvent& event)
{
    // A key starts dragging once the mouse has moved more than 10 pixels or been held down for
    // more than 500 ms.
    return event.getDistanceFromDragStart() > dragDistance || event.getLengthOfMousePress() > dragHoldMs;
}

juce::String SampleSelectComponent::keyName (int note)
{
    // Sharps are used and middle C is octave 3, so note 60 is "C3" and note 61 is "C#3".
    return juce::MidiMessage::getMidiNoteName (note, true, true, 3);
}

juce::String SampleSelectComponent::dragText (int note) const
{
    juce::String name;
    if (auto* dataCenter = context.getDataCenter())
        name = dataCenter->getEditBank().getSample (juce::jlimit (0, SampleSet::numSamples - 1, note - firstNote)).getName();

    return keyName (note) + " : " + name;
}

juce::Image SampleSelectComponent::createDragImage (int note)
{
    // The image starts fully transparent and then gets a half-white backing behind the black text.
    juce::Image image (juce::Image::ARGB, dragImageWidth, dragImageHeight, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white.withAlpha (0.5f));
    g.setColour (juce::Colours::black);
    g.drawFittedText (dragText (note), image.getBounds(), juce::Justification::centred, 1, dragTextMinimumScale);
    return image;
}

void SampleSelectComponent::keyDropped (int sourceNote, int targetNote)
{
    auto* history = context.getUndoManager();
    // A source below firstNote is not one of the keys, so the drop is ignored.
    if (history == nullptr || context.getDataCenter() == nullptr || sourceNote < firstNote)
        return;

    // Ctrl held at the moment of the drop chooses copy; without it the two samples swap.
    const bool copy = juce::ModifierKeys::getCurrentModifiers().isCtrlDown();
    history->beginNewTransaction (copy ? TransactionNames::copySample : TransactionNames::swapSample);
    history->perform (new DragSampleAction (sourceNote - firstNote, targetNote - firstNote, copy));
}

void SampleSelectComponent::fileDropped (const juce::var& description, juce::Component* source, int targetNote)
{
    const auto file = BrowserDrag::fileOf (description, source);

    // A folder is handed to importKitLater with the slot it was dropped on.
    if (file.isDirectory())
        return importKitLater (file, targetNote - firstNote);

    auto* files = context.getFileManager();
    if (! file.existsAsFile() || files == nullptr)
        return;

    // The target sample is selected before the file is handed over, and focus then goes back to
    // the keyboard.
    selectSample (targetNote - firstNote);
    files->handOverSampleFile (targetNote - firstNote, file);
    keyboard.grabKeyboardFocus();
}

int SampleSelectComponent::slotAt (juce::Point<int> position) const
{
    // The point is converted into the keyboard's coordinates first; any note below firstNote,
    // including a miss off the keys, gives −1.
    const int note = keyboard.noteAt (keyboard.getLocalPoint (this, position).toFloat());
    return note >= firstNote ? note - firstNote : -1;
}

void SampleSelectComponent::importKitLater (const juce::File& folder, int slot)
{
    if (auto* archive = context.getArchiveCommands())
        archive->importKitLater (folder, slot);
}

//==============================================================================
void SampleSelectComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (ImageResourceManager::imageFor ("BackgroundSampleSelect"), 0, 0);
}

void SampleSelectComponent::resized()
{
    // The bounds are fixed pixel positions that are not scaled with the component's size.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = {
        { &receiveButton,       { 24, 28, 64, 17 } },
        { &transmitButton,      { 24, 52, 64, 17 } },
        { &keyboard,            { 118, 20, 316, 63 } },
        { &audioInThruFxButton, { 466, 67, 50, 17 } },
    };

    for (auto& [child, bounds] : layout)
        child->setBounds (bounds);
}

void SampleSelectComponent::handleMessage (const juce::Message& message)
{
    // The click message is tested first because it is itself a BroadcastMessage.
    if (auto* click = dynamic_cast<const KeyClickMessage*> (&message))
    {
        selectSample (click->intArgument);
        return;
    }

    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    if (broadcast == nullptr)
        return;

    // Any other broadcast id is ignored.
    if (broadcast->id == MessageIds::dataChanged)
        refresh();
    else if (broadcast->id == MessageIds::transmitNoticesChanged)
        updateTransmitBlink();
}
