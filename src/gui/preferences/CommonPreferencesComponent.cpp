/*
 * Builds the panel of common preferences: a knob mode box, a warning toggle and a verify level box
 * at fixed positions. Each control's handler passes store() a change that writes its value into
 * the shared preferences instance. store() then broadcasts preferencesChanged, so every listening
 * page, this one included, reads the values back through refresh(). refresh() sets the controls
 * without notification, so reading back never triggers another store.
 */
#include "gui/preferences/CommonPreferencesComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"

CommonPreferencesComponent::CommonPreferencesComponent()
    : PreferencesBaseComponent ("CommonPreferences")
{
    knobModeLabel.setText (CZQVResource::text ("Preferences_Common_KnobMode"), juce::dontSendNotification);
    knobModeLabel.setBounds (16, 16, 120, 24);
    addAndMakeVisible (knobModeLabel);

    styleValueBox (knobModeBox);
    knobModeBox.addItem (CZQVResource::text ("Preferences_Common_KnobMode_Linear"), 1);
    knobModeBox.addItem (CZQVResource::text ("Preferences_Common_KnobMode_Circular"), 2);
    knobModeBox.setBounds (144, 16, 150, 24);
    knobModeBox.onChange = [this]
    {
        // The stored knob mode is the zero-based item index, not the item id: Linear (id 1) is
        // stored as 0 and Circular as 1, and refresh() reads it back as an index.
        store ([mode = knobModeBox.getSelectedItemIndex()] (PreferencesData& p) { p.setNumber (PreferencesData::knobMode, mode); });
    };
    addAndMakeVisible (knobModeBox);

    warningToggle.setName ("WarnBeforeWriting");
    warningToggle.setButtonText (CZQVResource::text ("Preferences_Common_WarnBeforeWriting"));
    warningToggle.setBounds (16, 56, 328, 24);
    warningToggle.onClick = [this]
    {
        store ([on = warningToggle.getToggleState()] (PreferencesData& p) { p.setFlag (PreferencesData::warningBeforeWriting, on); });
    };
    addAndMakeVisible (warningToggle);

    verifyLabel.setText (CZQVResource::text ("Preferences_Common_VerifyAfterWriting"), juce::dontSendNotification);
    verifyLabel.setBounds (16, 96, 160, 24);
    addAndMakeVisible (verifyLabel);

    // Item ids follow PreferencesData::VerifyWrites, from 1.
    styleValueBox (verifyBox);
    verifyBox.addItem (CZQVResource::text ("Preferences_Common_Verify_Never"), 1);
    verifyBox.addItem (CZQVResource::text ("Preferences_Common_Verify_BankMemory"), 2);
    verifyBox.addItem (CZQVResource::text ("Preferences_Common_Verify_Always"), 3);
    verifyBox.setBounds (176, 96, 200, 24);
    verifyBox.onChange = [this]
    {
        // The verify level is stored the same way, as id minus one: Bank memory (id 2) is stored
        // as 1.
        store ([level = verifyBox.getSelectedItemIndex()] (PreferencesData& p) { p.setNumber (PreferencesData::verifyAfterWriting, level); });
    };
    addAndMakeVisible (verifyBox);

    setSize (590, 300);
    refresh();
}

void CommonPreferencesComponent::refresh()
{
    // Without a preferences instance the controls keep whatever they already show.
    if (auto* preferences = PreferencesData::getInstancePointer())
    {
        knobModeBox.setSelectedItemIndex (preferences->getNumber (PreferencesData::knobMode), juce::dontSendNotification);
        warningToggle.setToggleState (preferences->getFlag (PreferencesData::warningBeforeWriting), juce::dontSendNotification);
        verifyBox.setSelectedItemIndex (preferences->getNumber (PreferencesData::verifyAfterWriting), juce::dontSendNotification);
    }
}

void CommonPreferencesComponent::handleBroadcast (int messageId)
{
    if (messageId == MessageIds::preferencesChanged)
        refresh();
}

void CommonPreferencesComponent::store (const std::function<void (PreferencesData&)>& change)
{
    // With no preferences nothing is changed and nothing is broadcast, so no page refreshes.
    if (auto* preferences = PreferencesData::getInstancePointer())
    {
        change (*preferences);
        MessageEngine::broadcast (MessageIds::preferencesChanged);
    }
}
