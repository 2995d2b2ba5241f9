/*
 * Builds the waveform editor panel: a waveform graph, a play button, three menu buttons, three
 * preference switches, start, end and tempo step sliders, file-name and rate labels and two peak
 * meters, placed at fixed positions over tiled background images. Edits go out one way: switches
 * write the preferences and tell the player or graph, sliders become undoable sample-parameter
 * actions, and both then broadcast dataChanged. The panel listens to the message engine and
 * rebuilds every control from the preferences and the edit bank's current sample in refresh when
 * dataChanged arrives. Playback started and stopped messages drive only the play button and the
 * play cursor.
 */
#include "gui/waveform/WaveformEditComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "audio/playback/AudioPlayerManager.h"
#include "commands/CommandContext.h"
#include "commands/CommandIds.h"
#include "data/DataCenter.h"
#include "gui/waveform/WaveformImageButton.h"
#include "gui/widgets/ImageResourceManager.h"
#include "history/ParameterActions.h"
#include "history/TransactionNames.h"
#include "prefs/PreferencesData.h"

namespace
{
// Tempo limits in BPM; the 0.1 step matches the tenths that the sample's originalBpm parameter
// stores.
constexpr double minimumBpm = 20.0, maximumBpm = 300.0, bpmStep = 0.1;
const juce::Colour labelColour (0xffe4e4e4);

// Sample rate in kHz for the rate label, e.g. 44100 Hz gives "44.1kHz" ("%.9g" drops trailing
// zeros); empty for samples of fewer than two frames.
juce::String rateText (const SampleData& sample)
{
    if (sample.getNumFrames() < 2)
        return {};
    return juce::String::formatted ("%.9g", sample.getSampleRate() / 1000.0) + "kHz";
}
}

WaveformEditComponent::WaveformEditComponent (CommandContext& commandContext, juce::ApplicationCommandManager& commands,
                                              PreferencesData& preferencesData)
    : context (commandContext), commandManager (commands), preferences (preferencesData),
      graph (commandContext, preferencesData)
{
    addAndMakeVisible (graph);

    const auto playOff = ImageResourceManager::imageFor ("ButtonSamplePlayOff");
    const auto playOn = ImageResourceManager::imageFor ("ButtonSamplePlayOn");
    playButton.setButtonText ("PLAY");
    playButton.setOffImages (playOff, ImageResourceManager::imageFor ("ButtonSamplePlayOffDown"));
    playButton.setOnImages (playOn, ImageResourceManager::imageFor ("ButtonSamplePlayOnDown"));
    // The button only invokes the playStop command; its toggle state is set from playback messages
    // and refresh, not from the click.
    playButton.onClick = [this] { commandManager.invokeDirectly (CommandIds::playStop, true); };
    addAndMakeVisible (playButton);

    setUpMenuButton (selectButton, "ButtonSelect", [this] { return createSelectMenu(); });
    setUpMenuButton (editButton, "ButtonEdit", [this] { return createEditMenu(); });
    setUpMenuButton (processButton, "ButtonProcess", [this] { return createProcessMenu(); });

    setUpSwitch (playSelectionSwitch, PreferencesData::audioPlaySelection);
    setUpSwitch (autoPlaySwitch, PreferencesData::targetSampleAutoPlay);
    setUpSwitch (autoScrollSwitch, PreferencesData::waveGraphAutoScroll);

    // The numbers are the text box widths in pixels; the tempo box is narrower.
    setUpSlider (startSlider, 87);
    setUpSlider (endSlider, 87);
    setUpSlider (tempoSlider, 51);
    tempoSlider.setRange (minimumBpm, maximumBpm, bpmStep);
    // The lambdas fire only on user changes, because refreshSliders sets values with notifications
    // off.
    startSlider.onValueChange = [this] { pointSliderChanged (SampleData::start); };
    endSlider.onValueChange = [this] { pointSliderChanged (SampleData::end); };
    tempoSlider.onValueChange = [this]
    {
        // Stored as tenths of a BPM: 120.5 on the slider becomes 1205.
        editParameter (SampleData::originalBpm, juce::roundToInt (tempoSlider.getValue() * 10.0));
    };

    setUpLabels();
    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);

    // refresh must come after every control is set up, since it writes toggles, labels and slider
    // ranges.
    setSize (editorWidth, initialHeight);
    refresh();

    if (auto* engine = MessageEngine::getInstancePointer())
        engine->addListener (this);
    // The listener and timer start last, so no message or tick reaches a half-built panel.
    startTimer (meterTickMs);
}

WaveformEditComponent::~WaveformEditComponent()
{
    // Timer and listener stop first so nothing calls back into members that are about to be
    // destroyed.
    stopTimer();
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->removeListener (this);

    // The sliders point at the member sliderLook; clearing it before the members go keeps any
    // slider from holding a look-and-feel that has been deleted.
    for (auto* slider : { &startSlider, &endSlider, &tempoSlider })
        slider->setLookAndFeel (nullptr);
}

void WaveformEditComponent::setUpMenuButton (juce::ImageButton& button, const juce::String& image,
                                             std::function<juce::PopupMenu()> menu)
{
    WaveformImageButton::setImages (button, image);
    // Capturing the button by reference works because every button passed in is a member living as
    // long as the panel. The menu is built at click time, so its command items show the current
    // enabled states.
    button.onClick = [&button, menu = std::move (menu)]
    {
        menu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button));
    };
    addAndMakeVisible (button);
}

void WaveformEditComponent::setUpSwitch (ImageToggleButton& button, int preferenceFlag)
{
    const auto on = ImageResourceManager::imageFor ("ButtonWaveformOn");
    const auto off = ImageResourceManager::imageFor ("ButtonWaveformOff");
    button.setButtonText ("ON");
    button.setOnImages (on, on);
    button.setOffImages (off, off);
    // The flag goes through as an int and is cast back to PreferencesData::Flag in switchClicked.
    button.onClick = [this, &button, preferenceFlag] { switchClicked (button, preferenceFlag); };
    addAndMakeVisible (button);
}

void WaveformEditComponent::setUpSlider (juce::Slider& slider, int textBoxWidth)
{
    slider.setLookAndFeel (&sliderLook);
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, textBoxWidth, 20);
    // A placeholder range of one step; refresh sets the real ranges for the point sliders.
    slider.setRange (0.0, 1.0, 1.0);
    addAndMakeVisible (slider);
}

void WaveformEditComponent::setUpLabels()
{
    fileNameLabel.setFont (juce::Font (14.0f));
    fileNameLabel.setJustificationType (juce::Justification::centredLeft);
    rateLabel.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    rateLabel.setJustificationType (juce::Justification::centredRight);
    for (auto* label : { &fileNameLabel, &rateLabel })
    {
        label->setEditable (false, false, false);
        // Light on the dark panel.
        label->setColour (juce::Label::textColourId, labelColour);
        addAndMakeVisible (*label);
    }
}

// The switches show the opposite of their preference's new value until the
// refresh that follows message 1.
void WaveformEditComponent::switchClicked (ImageToggleButton& button, int preferenceFlag)
{
    const auto flag = (PreferencesData::Flag) preferenceFlag;
    // The new value is the inverse of what the button shows now; the button itself is only updated
    // by the refresh that the broadcast below causes.
    const bool on = ! button.getToggleState();
    preferences.setFlag (flag, on);

    auto* players = context.getPlayerManager();
    // Each switch has its own side effect: play-selection tells the player, turning auto-play off
    // stops playback, and auto-scroll goes to the graph.
    if (flag == PreferencesData::audioPlaySelection && players != nullptr)
        players->setPlaySelection (on);
    else if (flag == PreferencesData::targetSampleAutoPlay && ! on && players != nullptr)
        players->stop();
    else if (flag == PreferencesData::waveGraphAutoScroll)
        graph.setAutoScroll (on);

    // Every dataChanged listener refreshes, this panel included, which redraws the switches from
    // the preferences just written.
    MessageEngine::broadcast (MessageIds::dataChanged);
}

// The current sample of the edit bank's sample set, or null without a data center.
const SampleData* WaveformEditComponent::selectedSample() const
{
    auto* dataCenter = context.getDataCenter();
    if (dataCenter == nullptr)
        return nullptr;
    const auto& bank = dataCenter->getEditBank();
    return &bank.getSample (bank.getSampleSet().getCurrentSampleIndex());
}

// The start stays before the end and the end after the start; both stay
// on the sample's drawn frames.
void WaveformEditComponent::pointSliderChanged (int parameter)
{
    const auto* sample = selectedSample();
    if (sample == nullptr)
        return;

    const int start = sample->getParameter (SampleData::start), end = sample->getParameter (SampleData::end);
    // Only the slider that moved is read; the other point comes from the sample as stored.
    int value = juce::roundToInt ((parameter == SampleData::start ? startSlider : endSlider).getValue());

    // Example: with end at 400, moving start to 500 gives 399; with start at 400, moving end to
    // 300 gives 401.
    if (parameter == SampleData::start && value >= end)
        value = end - 1;
    else if (parameter == SampleData::end && value <= start)
        value = start + 1;

    // Then the value is held between frame 0 and frame numFrames - 2 (e.g. 998 for 1000 frames);
    // jmax keeps the upper bound at 0 or more for samples of fewer than two frames.
    editParameter (parameter, juce::jlimit (0, juce::jmax (0, sample->getNumFrames() - 2), value));
}

// Writes one parameter of the current sample through an EditSampleParameterAction in the undo
// history; it does nothing without a history or data center.
void WaveformEditComponent::editParameter (int parameter, int value)
{
    auto* history = context.getUndoManager();
    auto* dataCenter = context.getDataCenter();
    if (history == nullptr || dataCenter == nullptr)
        return;

    const int index = dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex();
    // The index is read now, so the action keeps pointing at this slot even if the current sample
    // changes later.
    coalescer.perform (*history, TransactionNames::editSampleParameter,
                       std::make_unique<EditSampleParameterAction> (index, parameter, value));
    MessageEngine::broadcast (MessageIds::dataChanged);
}

// Rebuilds every control from the preferences, the player and the current sample; all setters here
// use dontSendNotification so none of the onClick or onValueChange callbacks run again.
void WaveformEditComponent::refresh()
{
    setToggle (playSelectionSwitch, preferences.getFlag (PreferencesData::audioPlaySelection));
    setToggle (autoPlaySwitch, preferences.getFlag (PreferencesData::targetSampleAutoPlay));
    setToggle (autoScrollSwitch, preferences.getFlag (PreferencesData::waveGraphAutoScroll));
    graph.setAutoScroll (preferences.getFlag (PreferencesData::waveGraphAutoScroll));

    if (auto* players = context.getPlayerManager())
        setToggle (playButton, players->isPlaying());

    const auto* sample = selectedSample();
    // Without a data center the switches and play button are still updated, but the labels and
    // sliders keep their last values.
    if (sample == nullptr)
        return;

    fileNameLabel.setText (sample->getSourceFileName(), juce::dontSendNotification);
    refreshSliders (*sample);

    // The rate label is written only when its text changes.
    if (const auto rate = rateText (*sample); rate != rateLabel.getText())
        rateLabel.setText (rate, juce::dontSendNotification);
}

// A sample too short for a start and an end leaves the point sliders
// without a range to move in.
void WaveformEditComponent::refreshSliders (const SampleData& sample)
{
    // Tenths of a BPM back to BPM: 1205 shows as 120.5.
    tempoSlider.setValue (sample.getParameter (SampleData::originalBpm) / 10.0, juce::dontSendNotification);

    // The last frame a point may take, matching pointSliderChanged's upper limit: 998 for 1000
    // frames.
    const int lastFrame = sample.getNumFrames() - 2;
    const int parameters[] = { SampleData::start, SampleData::end };
    juce::Slider* sliders[] = { &startSlider, &endSlider };

    for (int i = 0; i < 2; ++i)
    {
        // jmax keeps the range's top above 0 so it is never empty; the sliders are enabled only
        // from three frames up (lastFrame of 1 or more).
        sliders[i]->setRange (0.0, juce::jmax (1, lastFrame), 1.0);
        sliders[i]->setEnabled (lastFrame >= 1);
        sliders[i]->setValue (sample.getParameter (parameters[i]), juce::dontSendNotification);
    }
}

// Builds a menu of command items from the shared command manager, which supplies each item's name,
// shortcut and enabled state.
juce::PopupMenu WaveformEditComponent::commandMenu (std::initializer_list<int> commandIds) const
{
    juce::PopupMenu menu;
    for (const int id : commandIds)
    {
        if (id == 0)
            menu.addSeparator();
        else
            menu.addCommandItem (&commandManager, id);
    }
    return menu;
}

// A 0 in the lists is a separator.
juce::PopupMenu WaveformEditComponent::createSelectMenu() const
{
    return commandMenu ({ CommandIds::selectAll, CommandIds::pointsToSelection, 0, CommandIds::selectionToPoints });
}

juce::PopupMenu WaveformEditComponent::createEditMenu() const
{
    return commandMenu ({ CommandIds::deleteSelection, CommandIds::truncate, CommandIds::silence,
                          CommandIds::fadeIn, CommandIds::fadeOut });
}

juce::PopupMenu WaveformEditComponent::createProcessMenu() const
{
    return commandMenu ({ CommandIds::normalize, 0, CommandIds::convertTo48, CommandIds::convertTo24,
                          CommandIds::convertTo12, CommandIds::convertTo6 });
}

// Reading the peaks resets them on the player's side, atomically.
void WaveformEditComponent::updateMeters()
{
    auto* players = context.getPlayerManager();
    // Without a player manager both meters fall to PeakMeterBar::minimumDb; channel 0 is the left
    // meter, channel 1 the right.
    leftMeter.setValue (players != nullptr ? players->getSamplePlayer().takePeakLevel (0) : PeakMeterBar::minimumDb);
    rightMeter.setValue (players != nullptr ? players->getSamplePlayer().takePeakLevel (1) : PeakMeterBar::minimumDb);
}

// Sets the toggle without calling onClick, then has the button redraw its images for the new
// state.
void WaveformEditComponent::setToggle (ImageToggleButton& button, bool on)
{
    button.setToggleState (on, juce::dontSendNotification);
    button.updateImages();
}

void WaveformEditComponent::paint (juce::Graphics& g)
{
    const auto top = ImageResourceManager::imageFor ("BackgroundWaveformTop");
    const auto loop = ImageResourceManager::imageFor ("BackgroundWaveformLoop");
    const auto bottom = ImageResourceManager::imageFor ("BackgroundWaveformBottom");

    // The top image sits at the top edge, the bottom image at the bottom edge, and the loop image
    // is repeated between them to fill any height.
    g.drawImageAt (top, 0, 0);
    const int bottomY = getHeight() - bottom.getHeight();
    // An invalid loop image has height 0, and the loop would never advance; the check skips tiling
    // then.
    if (loop.isValid())
        for (int y = top.getHeight(); y < bottomY; y += loop.getHeight())
            g.drawImageAt (loop, 0, y);
    g.drawImageAt (bottom, 0, bottomY);
}

void WaveformEditComponent::resized()
{
    // Only the graph's height and the row of sliders follow the panel's height; everything else is
    // at fixed positions from the top.
    const int h = getHeight();
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = {
        { &graph,               { 20, 60, 515, h - 104 } },
        { &playButton,          { 23, 7, 64, 17 } },
        { &selectButton,        { 156, 7, 64, 17 } },
        { &editButton,          { 225, 7, 64, 17 } },
        { &processButton,       { 294, 7, 64, 17 } },
        { &playSelectionSwitch, { 219, 41, 16, 16 } },
        { &autoPlaySwitch,      { 325, 41, 16, 16 } },
        { &autoScrollSwitch,    { 431, 41, 16, 16 } },
        { &startSlider,         { 58, h - 36, 130, 18 } },
        { &endSlider,           { 229, h - 36, 130, 18 } },
        { &tempoSlider,         { 437, h - 36, 93, 18 } },
        { &fileNameLabel,       { 17, 38, 119, 24 } },
        { &rateLabel,           { 144, 38, 64, 24 } },
        { &leftMeter,           { 432, 8, 114, 3 } },
        { &rightMeter,          { 432, 19, 114, 3 } },
    };

    for (auto& [child, bounds] : layout)
        child->setBounds (bounds);
}

void WaveformEditComponent::handleMessage (const juce::Message& message)
{
    // Only BroadcastMessage objects are handled; other messages are ignored.
    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    if (broadcast == nullptr)
        return;

    if (broadcast->id == MessageIds::dataChanged)
        refresh();
    else if (broadcast->id == MessageIds::samplePlaybackStarted)
        setToggle (playButton, true);
    else if (broadcast->id == MessageIds::samplePlaybackStopped)
    {
        setToggle (playButton, false);
        // After playback stops the graph is told to move its play cursor.
        graph.updatePlayCursor();
    }
}
