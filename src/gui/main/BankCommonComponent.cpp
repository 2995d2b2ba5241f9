/*
 * Shows a fixed-size strip with three page tabs, two memory bars, a connection indicator, a tempo
 * stepper and an editable bank name. Tempo and name edits are not written into the bank here: they
 * go to the undo manager as EditBankParameterAction, and the strip then reads the edit bank back
 * in refresh. Refresh runs when MessageEngine broadcasts a data change or a session manager event.
 * The two bars take this component as their source and call back into isSegmentHighlighted and
 * getSegmentSize to draw each segment. The connection indicator is read only on session manager
 * events.
 */
#include "gui/main/BankCommonComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "commands/CommandContext.h"
#include "data/DataCenter.h"
#include "device/sessions/UsbSessionManager.h"
#include "gui/widgets/FontManager.h"
#include "gui/widgets/ImageResourceManager.h"
#include "history/ParameterActions.h"
#include "history/TransactionNames.h"

#include <utility>

namespace
{
constexpr int sampleBarCapacity = 468;    // units of 32768 bytes: a bank's sample memory
constexpr int patternBarCapacity = 176;   // pages of 2048 bytes: a bank's pattern memory
// The slider works in beats per minute, but the bank stores tempo in tenths: the range 20.0 to
// 300.0 becomes 200 to 3000 in the bank.
constexpr double minimumBpm = 20.0, maximumBpm = 300.0, bpmStep = 0.1;
}

BankCommonComponent::BankCommonComponent (CommandContext& commandContext)
    : context (commandContext),
      sampleBar ("SampleMemoryBar", *this, SampleSet::numSamples, sampleBarCapacity),
      patternBar ("PatternMemoryBar", *this, SequenceSet::numPatterns, patternBarCapacity)
{
    setUpTab (sampleTab, "EDIT SAMPLES", "TabSample", CommandGui::samplePage);
    setUpTab (effectTab, "EFFECTS", "TabEffect", CommandGui::effectPage);
    setUpTab (patternTab, "PATTERN", "TabPattern", CommandGui::patternPage);

    addAndMakeVisible (sampleBar);
    addAndMakeVisible (patternBar);

    const auto connected = ImageResourceManager::imageFor ("ButtonConnected");
    const auto disconnected = ImageResourceManager::imageFor ("ButtonDisconnected");
    connectionIndicator.setButtonText ("CONNECTED");
    connectionIndicator.setOnImages (connected, connected);
    connectionIndicator.setOffImages (disconnected, disconnected);
    addAndMakeVisible (connectionIndicator);

    setUpTempoSlider();
    setUpNameLabel();

    // The strip is set to the fixed size that resized lays out. Its state is then read once,
    // because updates arrive only through the listener that is added last.
    setSize (stripWidth, stripHeight);
    refresh();
    refreshConnection();

    // Without a message engine, the strip never refreshes after construction.
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->addListener (this);
}

BankCommonComponent::~BankCommonComponent()
{
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->removeListener (this);

    // Clears the slider's pointer to tempoLook before the members are destroyed, so the slider no
    // longer refers to that look-and-feel.
    tempoSlider.setLookAndFeel (nullptr);
}

void BankCommonComponent::setUpTab (ImageToggleButton& tab, const juce::String& text, const juce::String& imagePrefix, int page)
{
    const auto on = ImageResourceManager::imageFor (imagePrefix + "On");
    const auto off = ImageResourceManager::imageFor (imagePrefix + "Off");
    tab.setButtonText (text);
    tab.setOnImages (on, on);
    tab.setOffImages (off, off);
    // The tab only asks for a page change. Its lit state is set again by refresh from the page
    // that is actually current.
    tab.onClick = [this, page]
    {
        if (getCurrentPage() != page)
            context.setCurrentPage (page);
    };
    addAndMakeVisible (tab);
}

void BankCommonComponent::setUpTempoSlider()
{
    tempoSlider.setLookAndFeel (&tempoLook);
    tempoSlider.setSliderStyle (juce::Slider::IncDecButtons);
    tempoSlider.setRange (minimumBpm, maximumBpm, bpmStep);
    tempoSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 50, 18);
    tempoSlider.onValueChange = [this]
    {
        // The value is rounded to tenths, for example 120.0 gives 1200.5, which truncates to 1200.
        // refresh divides by 10.0 on the way back.
        editBankParameter (EditBankParameterAction::tempo, (int) (tempoSlider.getValue() * 10.0 + 0.5), {});
    };
    addAndMakeVisible (tempoSlider);
}

void BankCommonComponent::setUpNameLabel()
{
    nameLabel.setEditable (true, false, false);
    nameLabel.setFont (FontManager::fontFor ("BankNameLabel"));
    nameLabel.setJustificationType (juce::Justification::centred);
    // Light on the strip's dark name field.
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    nameLabel.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    nameLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    nameLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    // The bank's name rule decides what is kept; the refresh shows it.
    nameLabel.onTextChange = [this] { editBankParameter (EditBankParameterAction::bankName, 0, nameLabel.getText()); };
    addAndMakeVisible (nameLabel);
}

void BankCommonComponent::editBankParameter (int kind, int value, const juce::String& name)
{
    // Without an undo manager the edit is dropped. With one, each edit becomes its own named
    // transaction, and the undo manager takes ownership of the action.
    if (auto* history = context.getUndoManager())
    {
        history->beginNewTransaction (TransactionNames::editBankParameter);
        history->perform (new EditBankParameterAction (kind, value, name));
    }
}

void BankCommonComponent::refresh()
{
    sampleBar.update();
    patternBar.update();

    if (auto* dataCenter = context.getDataCenter())
    {
        const auto& bank = dataCenter->getEditBank();
        // Neither setter sends a notification. Otherwise onTextChange and onValueChange would fire
        // and record a new undo transaction on every refresh.
        nameLabel.setText (bank.getName(), juce::dontSendNotification);
        tempoSlider.setValue (bank.getTempo() / 10.0, juce::dontSendNotification);
    }

    // Exactly one tab is lit for a known page. For noPage or any other page, none is lit.
    const int page = getCurrentPage();
    setToggle (sampleTab, page == CommandGui::samplePage);
    setToggle (effectTab, page == CommandGui::effectPage);
    setToggle (patternTab, page == CommandGui::patternPage);
}

// Only on the session manager's events: the answer is a request to the
// device, too slow for every edit's refresh on the message thread.
void BankCommonComponent::refreshConnection()
{
    setToggle (connectionIndicator, isDeviceConnected());
}

void BankCommonComponent::setToggle (ImageToggleButton& button, bool on)
{
    // Without a notification the button's onClick does not run. updateImages makes the shown image
    // follow the new state.
    button.setToggleState (on, juce::dontSendNotification);
    button.updateImages();
}

int BankCommonComponent::getCurrentPage() const
{
    auto* gui = context.getCommandGui();
    // With no command GUI the page is noPage, so refresh lights no tab.
    return gui != nullptr ? gui->getCurrentPage() : CommandGui::noPage;
}

// Asks the device for its identifier.
bool BankCommonComponent::isDeviceConnected() const
{
    auto* sessions = context.getSessionManager();
    // With no session manager the device counts as not connected.
    return sessions != nullptr && sessions->isDeviceConnected();
}

void BankCommonComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (ImageResourceManager::imageFor ("BackgroundBankCommon"), 0, 0);
}

void BankCommonComponent::resized()
{
    // The positions are fixed pixels and do not follow the component's size.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = {
        { &sampleTab,           { 0, 58, 120, 22 } },
        { &effectTab,           { 121, 58, 120, 22 } },
        { &patternTab,          { 242, 58, 120, 22 } },
        { &sampleBar,           { 290, 12, 110, 11 } },
        { &patternBar,          { 290, 33, 110, 11 } },
        { &connectionIndicator, { 516, 11, 36, 36 } },
        { &tempoSlider,         { 461, 55, 91, 24 } },
        { &nameLabel,           { 108, 13, 122, 30 } },
    };

    for (auto& [child, bounds] : layout)
        child->setBounds (bounds);
}

void BankCommonComponent::handleMessage (const juce::Message& message)
{
    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    if (broadcast == nullptr)
        return;

    // A session manager event refreshes everything. Only that event also asks the device for the
    // connection state.
    if (broadcast->id == MessageIds::dataChanged || broadcast->id == MessageIds::sessionManagerEvent)
        refresh();

    if (broadcast->id == MessageIds::sessionManagerEvent)
        refreshConnection();
}

bool BankCommonComponent::isSegmentHighlighted (const MemorySizeBar& bar, int segment) const
{
    auto* dataCenter = context.getDataCenter();
    if (dataCenter == nullptr)
        return false;

    // The bar is identified by its address. Any bar other than sampleBar is treated as the pattern
    // bar.
    if (&bar == &sampleBar)
        return getCurrentPage() == CommandGui::samplePage
            && segment == dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex();

    return getCurrentPage() == CommandGui::patternPage && segment == context.getCurrentPattern();
}

int BankCommonComponent::getSegmentSize (const MemorySizeBar& bar, int segment) const
{
    auto* dataCenter = context.getDataCenter();
    if (dataCenter == nullptr)
        return 0;

    const auto& bank = dataCenter->getEditBank();
    if (&bar == &sampleBar)
        return (int) (bank.getSample (segment).getMemorySize() / SampleData::memoryGranule);

    auto* pattern = bank.getPattern (segment);
    // One granule is subtracted and the result is clamped at zero. A pattern using 3 granules
    // shows 2, one using 1 or 0 shows 0, and a missing pattern shows 0.
    return pattern != nullptr ? juce::jmax (0, pattern->getMemoryUsed() / SequenceData::memoryGranule - 1) : 0;
}
