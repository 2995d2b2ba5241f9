/*
 * Builds a waveform editor over a bench whose sample 0 has 1001 frames, with start 100 and end
 * 800, and checks the editor's layout, how its sliders write the sample, the rate label, its
 * menus, the auto-scroll switch and the meters. PeakMeterBar is also checked on its own. Children
 * are found by component name, so a renamed child breaks the lookups here. Each test gets a fresh
 * fixture, so changes to the sample or the preferences do not carry over.
 */
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/main/CommandManagerBench.h"
#include "gui/waveform/PeakMeterBar.h"
#include "gui/waveform/WaveformEditComponent.h"
#include "gui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using DialogTestSupport::findNamed;

namespace
{
struct EditorTest : ::testing::Test
{
    CommandManagerBench bench;
    std::unique_ptr<WaveformEditComponent> editor;

    EditorTest()
    {
        // The sample is filled and its points set before the editor is made, so the editor is
        // built over them.
        CommandTestSupport::fillSample (bench.sample (0), 1001);
        bench.sample (0).setParameter (SampleData::start, 100);
        bench.sample (0).setParameter (SampleData::end, 800);
        editor = std::make_unique<WaveformEditComponent> (bench, bench.commandManager, *bench.preferences.get());
    }

    // The cast to a reference throws if the named child is not a slider.
    juce::Slider& slider (const juce::String& name) { return dynamic_cast<juce::Slider&> (*findNamed (*editor, name)); }
    int point (int parameter) { return bench.sample (0).getParameter (parameter); }
};

// Lists the menu's item IDs in order, with 0 standing for each separator.
std::vector<int> commandsOf (const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        ids.push_back (it.getItem().isSeparator ? 0 : it.getItem().itemID);
    return ids;
}
}

TEST_F (EditorTest, ChildrenSitWhereTheLayoutPutsThemForTheHeightGiven)
{
    editor->setSize (560, 300);
    // ZoomMinus is written as the graph's origin plus an offset; at 515 to 531 and 239 to 255 it
    // lies inside the graph's 20 to 535 and 60 to 256.
    const std::pair<const char*, juce::Rectangle<int>> cases[] = {
        { "WaveGraph",     { 20, 60, 515, 196 } },
        { "start",         { 58, 264, 130, 18 } },
        { "original BPM",  { 437, 264, 93, 18 } },
        { "sampling rate", { 144, 38, 64, 24 } },
        { "level R",       { 432, 19, 114, 3 } },
        { "ZoomMinus",     { 20 + 495, 60 + 179, 16, 16 } },
    };

    for (auto& [name, bounds] : cases)
    {
        auto* child = findNamed (*editor, name);
        ASSERT_NE (child, nullptr) << name;
        // Child bounds are relative to their parent, so they are mapped into the editor's
        // coordinates before comparing; children nested in panels compare the same way.
        EXPECT_EQ (editor->getLocalArea (child->getParentComponent(), child->getBounds()), bounds) << name;
    }
}

TEST_F (EditorTest, TheStartSliderStaysBeforeTheEndAndTheEndAfterTheStart)
{
    // A start of 800 would reach the end, so it is stored one below, 799; the end slider then
    // keeps at least one above that start.
    slider ("start").setValue (800, juce::sendNotificationSync);
    EXPECT_EQ (point (SampleData::start), 799);

    slider ("end").setValue (10, juce::sendNotificationSync);
    EXPECT_EQ (point (SampleData::end), 800) << "the start is 799 now";
    // Both slider moves land in the same transaction, so one undo reverts both.
    EXPECT_EQ (bench.history.getNumActionsInCurrentTransaction(), 2) << "one undo step";

    slider ("original BPM").setValue (125.3, juce::sendNotificationSync);
    // The BPM is stored in tenths: 125.3 becomes 1253.
    EXPECT_EQ (point (SampleData::originalBpm), 1253);
}

TEST_F (EditorTest, TheRateShowsUpToNineDigitsInKilohertz)
{
    const std::pair<double, const char*> cases[] = { { 48000.0, "48kHz" }, { 44100.0, "44.1kHz" }, { 22050.0, "22.05kHz" } };
    auto& rate = dynamic_cast<juce::Label&> (*findNamed (*editor, "sampling rate"));

    for (auto& [hertz, text] : cases)
    {
        // A new rate shows only after refresh.
        bench.sample (0).resize (1, 1001, hertz, false);
        editor->refresh();
        EXPECT_EQ (rate.getText(), text);
    }

    // Light on the dark panel: no dark text pixel.
    rate.setColour (juce::Label::backgroundColourId, juce::Colour (0xff363636));
    // The label is rendered over the dark colour set above; a bright pixel means the text is
    // light.
    const auto image = WidgetTestSupport::render (rate);
    float brightest = 0.0f;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());
    EXPECT_GT (brightest, 0.8f);

    // With one frame the label is emptied and the start slider disabled.
    bench.sample (0).resize (1, 1, 48000.0, false);
    editor->refresh();
    EXPECT_EQ (rate.getText(), "");
    EXPECT_FALSE (slider ("start").isEnabled());
}

TEST_F (EditorTest, TheMenusListTheWaveCommandsOfTheCommandManager)
{
    // Expected IDs come straight from the command manager, with 0 for separators.
    EXPECT_EQ (commandsOf (editor->createSelectMenu()), (std::vector<int> { 42, 44, 0, 43 }));
    EXPECT_EQ (commandsOf (editor->createEditMenu()), (std::vector<int> { 49, 50, 51, 53, 54 }));
    EXPECT_EQ (commandsOf (editor->createProcessMenu()), (std::vector<int> { 52, 0, 45, 46, 47, 48 }));
}

TEST_F (EditorTest, ASwitchStoresTheOppositeOfWhatItShowed)
{
    auto* prefs = bench.preferences.get();
    // The flag is set on and the editor refreshed so the switch shows on; the click must then
    // store off.
    prefs->setFlag (PreferencesData::waveGraphAutoScroll, true);
    editor->refresh();

    dynamic_cast<juce::Button*> (findNamed (*editor, "AutoScroll"))->triggerClick();
    // The stored flag and the graph are checked only after deliverPosted has run.
    DialogTestSupport::deliverPosted();

    EXPECT_FALSE (prefs->getFlag (PreferencesData::waveGraphAutoScroll));
    EXPECT_FALSE (editor->getGraph().isAutoScrollOn());
}

TEST_F (EditorTest, WithoutSoundTheMetersStayAtTheirFloor)
{
    editor->updateMeters();
    auto* meter = dynamic_cast<PeakMeterBar*> (findNamed (*editor, "level L"));
    ASSERT_NE (meter, nullptr);
    // With no sound the meter sits at its -60 floor.
    EXPECT_EQ (meter->getValue(), -60.0f);
}

TEST (PeakMeterBar, PaintsBaseYellowAndRedBandsUpToTheValue)
{
    PeakMeterBar meter ("level");
    meter.setBounds (0, 0, 66, 3);   // one pixel per dB, 0 dB at x = 60
    meter.setValue (3.0f);
    const auto image = WidgetTestSupport::render (meter);

    // At 3 dB the bar ends at x = 63: base colour low, yellow below 0 dB, red past x = 60, nothing
    // at x = 64.
    const std::pair<int, juce::uint32> pixels[] = { { 10, PeakMeterBar::baseColour }, { 50, PeakMeterBar::yellowColour },
                                                     { 61, PeakMeterBar::redColour }, { 64, 0 } };
    for (auto& [x, colour] : pixels)
        EXPECT_TRUE (WidgetTestSupport::closeTo (image.getPixelAt (x, 1), juce::Colour (colour))) << x;

    meter.setValue (20.0f);
    // The bar spans 66 pixels, so its top is +6 dB and a value of 20 is clamped to 6.
    EXPECT_EQ (meter.getValue(), 6.0f);
}
