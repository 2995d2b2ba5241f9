/*
 * Shows the device's global settings as combo boxes laid out from the static rows array, with the
 * field names painted as labels. It also has a disabled memory-protect toggle and buttons that
 * trigger the receive, write and file commands through the command manager. The boxes vector is
 * filled in rows order, so box i always belongs to rows[i], and refresh() and choose() rely on
 * that match. A choice writes the field into the data center's GlobalData and broadcasts
 * dataChanged, which makes every listening page, this one too, refresh from the stored fields.
 */
#include "gui/preferences/GlobalEditPage.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "commands/CommandContext.h"
#include "commands/CommandIds.h"
#include "data/DataCenter.h"
#include "data/GlobalData.h"
#include "resources/CZQVResource.h"

#include <iterator>

// One line of the page: where its painted name and its box go, and which GlobalData field the box
// edits.
struct GlobalEditPage::Row
{
    juce::Rectangle<int> labelBounds;
    juce::Rectangle<int> boxBounds;
    int field;
};

// The labels and values are the fields' own names and value texts.
const GlobalEditPage::Row GlobalEditPage::rows[] = {
    { { 27, 33, 141, 24 },   { 168, 32, 96, 24 },  GlobalData::metronome },
    { { 27, 73, 141, 24 },   { 168, 72, 96, 24 },  GlobalData::lcdBacklight },
    { { 27, 113, 141, 25 },  { 168, 112, 96, 24 }, GlobalData::audioInMode },
    { { 27, 153, 141, 24 },  { 168, 152, 96, 24 }, GlobalData::patternChange },
    { { 27, 193, 141, 24 },  { 168, 192, 96, 24 }, GlobalData::audioInLevel },
    { { 27, 273, 157, 24 },  { 168, 272, 96, 24 }, GlobalData::startTrim },
    { { 27, 313, 157, 24 },  { 168, 312, 96, 24 }, GlobalData::endTrim },
    { { 315, 33, 157, 24 },  { 472, 32, 96, 24 },  GlobalData::globalMidiChannel },
    { { 315, 73, 157, 24 },  { 472, 72, 96, 24 },  GlobalData::keyboardMidiChannel },
    { { 315, 113, 157, 24 }, { 472, 112, 96, 24 }, GlobalData::localControl },
    { { 315, 153, 157, 24 }, { 472, 152, 96, 24 }, GlobalData::midiRouting },
    { { 315, 193, 157, 24 }, { 472, 192, 96, 24 }, GlobalData::midiClock },
};

GlobalEditPage::GlobalEditPage (CommandContext& commandContext, juce::ApplicationCommandManager& commandManager)
    : PreferencesBaseComponent ("GlobalEdit"), context (commandContext), commands (commandManager)
{
    commonFrame.setBounds (8, 0, 280, 240);
    midiFrame.setBounds (296, 0, 288, 240);
    trimmingFrame.setBounds (8, 240, 280, 120);
    for (auto* frame : { &commonFrame, &midiFrame, &trimmingFrame })
        addAndMakeVisible (frame);

    // Item ids start at 1, so a box's item index equals the field's value: value 0 is the first
    // value text.
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        auto& box = *boxes.emplace_back (std::make_unique<CustomComboBox> (GlobalData::getFieldName (rows[i].field)));
        styleValueBox (box);
        box.addItemList (GlobalData::getFieldValueTexts (rows[i].field), 1);
        box.setBounds (rows[i].boxBounds);
        // The lambda captures the row index, not the box, because choose() finds both the box and
        // the field from that index.
        box.onChange = [this, i] { choose (i); };
        // The device's routing is shown but not changed here.
        box.setEnabled (rows[i].field != GlobalData::midiRouting);
        addAndMakeVisible (box);
    }

    memoryProtectToggle.setButtonText (GlobalData::getFieldName (GlobalData::memoryProtect));
    memoryProtectToggle.setColour (juce::ToggleButton::textColourId, juce::Colours::black);
    memoryProtectToggle.setBounds (448, 248, 136, 24);
    // Disabled, so the toggle only displays the stored memory-protect state and is never changed
    // here.
    memoryProtectToggle.setEnabled (false);
    addAndMakeVisible (memoryProtectToggle);

    setUpButtons();
    setSize (pageWidth, pageHeight);
    refresh();
}

void GlobalEditPage::setUpButtons()
{
    receiveButton.setButtonText (CZQVResource::text ("Preferences_Global_Receive"));
    receiveButton.setCommandToTrigger (&commands, CommandIds::receiveGlobal, false);
    receiveButton.setBounds (408, 296, 168, 24);
    addAndMakeVisible (receiveButton);

    writeButton.setButtonText (CZQVResource::text ("Preferences_Global_Write"));
    writeButton.setCommandToTrigger (&commands, CommandIds::writeGlobal, false);
    writeButton.setBounds (408, 328, 168, 24);
    addAndMakeVisible (writeButton);

    fileButton.setButtonText (CZQVResource::text ("Preferences_Global_FileMenu"));
    fileButton.setBounds (304, 328, 72, 24);
    fileButton.onClick = [this]
    {
        // A new menu is built on each click and shown asynchronously, so the click handler returns
        // before any command is chosen.
        createFileMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&fileButton));
    };
    addAndMakeVisible (fileButton);
}

juce::PopupMenu GlobalEditPage::createFileMenu() const
{
    juce::PopupMenu menu;
    menu.addCommandItem (&commands, CommandIds::initGlobal);
    menu.addSeparator();
    menu.addCommandItem (&commands, CommandIds::loadGlobal);
    menu.addCommandItem (&commands, CommandIds::saveGlobal);
    return menu;
}

void GlobalEditPage::paint (juce::Graphics& g)
{
    PreferencesBaseComponent::paint (g);
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (15.0f, juce::Font::plain));

    // The labels are painted rather than built as components, and they use the same rows array as
    // the boxes.
    for (auto& row : rows)
        g.drawText (GlobalData::getFieldName (row.field), row.labelBounds, juce::Justification::centredLeft);
}

GlobalData* GlobalEditPage::getGlobalData() const
{
    auto* dataCenter = context.getDataCenter();
    // Null without a data center; refresh() and choose() then return without doing anything.
    return dataCenter != nullptr ? &dataCenter->getGlobalData() : nullptr;
}

void GlobalEditPage::refresh()
{
    auto* global = getGlobalData();
    if (global == nullptr)
        return;

    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setSelectedItemIndex (global->getField (rows[i].field), juce::dontSendNotification);

    // Any nonzero value shows as protected.
    memoryProtectToggle.setToggleState (global->getField (GlobalData::memoryProtect) != 0, juce::dontSendNotification);
}

void GlobalEditPage::handleBroadcast (int messageId)
{
    if (messageId == MessageIds::dataChanged)
        refresh();
}

// The field keeps what fits its bits; the box shows what was kept.
void GlobalEditPage::choose (size_t row)
{
    auto* global = getGlobalData();
    if (global == nullptr)
        return;

    auto& box = *boxes[row];
    // The chosen index is written as the field's value. If the field cannot hold it, the field
    // keeps what fits its bits, and the box is then set to the kept value without notification, so
    // choose() is not called again.
    global->setField (rows[row].field, box.getSelectedItemIndex());

    const int stored = global->getField (rows[row].field);
    if (stored != box.getSelectedItemIndex())
        box.setSelectedItemIndex (stored, juce::dontSendNotification);

    // The broadcast happens even after a correction, so other pages show the value that was kept.
    MessageEngine::broadcast (MessageIds::dataChanged);
}
