/*
 * Types text into each sample knob's value label and checks the stored value, the text the label
 * then shows and what a listener heard, then checks the tune and level tables at their edges. Each
 * case pairs a knob with typed text, the value it must store and the text it must show. A fresh
 * listener is attached for one case and removed after it, so its record holds only that case's
 * notifications.
 */
#include "gui/dialogs/DialogTestSupport.h"

#include "gui/sample/SampleLevelParameterKnob.h"
#include "gui/sample/SamplePanParameterKnob.h"
#include "gui/sample/SamplePitchParameterKnob.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace
{
// Holds the knob by reference, so the cases run in order against the same four knobs and each case
// starts from the value the previous one left.
struct TypedValueCase
{
    SampleParameterKnob& knob;
    const char* typed;
    double value;
    const char* shown;
};

struct KnobListener : ParameterKnobListener
{
    // Records every reported value; each case expects exactly one, even where the value does not
    // move, as with level's "0" after "+0.0dB", both 101.
    void parameterKnobChanged (ParameterKnob& knob) override { values.push_back (knob.getValue()); }
    std::vector<double> values;
};
}

// What a user types into a knob's value becomes a stored value, and the
// label then shows that value in the knob's own words.
TEST (SampleParameterKnob, TypedTextBecomesAValueAndShowsInTheKnobsWords)
{
    const DialogTestSupport::EnglishResource english;
    const StringTable strings ("ParameterStrings");
    SampleLevelParameterKnob level ("Level", 1, &strings);
    SamplePanParameterKnob pan ("Pan", 0);
    SamplePitchParameterKnob tune ("Tune", 4);
    // A plain knob over 0 to 127 with no words of its own, so its label shows the bare number; "
    // 77 " shows that surrounding spaces are dropped.
    SampleParameterKnob decay ("Decay", 5, 0, 127);

    // Level text goes to the nearest table value: "-73.2" stores 2, shown "-73.0dB"; "+20dB"
    // clamps to 127, "+12.0dB". Pan reads "abc" and "" as centre, 64, and "-3" as L3, 61. Tune
    // clamps 150 to 126, "99".
    const TypedValueCase cases[] = {
        { level, "+0.0dB", 101, "+0.0dB" },
        { level, "0",      101, "+0.0dB" },
        { level, "-80",    0,   "-INFdB" },
        { level, "-inf",   0,   "-INFdB" },
        { level, "-73.2",  2,   "-73.0dB" },
        { level, "+20dB",  127, "+12.0dB" },
        { pan,   "l10",    54,  "L10" },
        { pan,   "R70",    127, "R63" },
        { pan,   "abc",    64,  "CNT" },
        { pan,   "-3",     61,  "L3" },
        { pan,   "",       64,  "CNT" },
        { tune,  "150",    126, "99" },
        { tune,  "-1000",  0,   "-99" },
        { tune,  "0",      62,  "0" },
        { tune,  "-50",    12,  "-50" },
        { decay, " 77 ",   77,  "77" },
    };

    for (auto& c : cases)
    {
        KnobListener listener;
        c.knob.addListener (&listener);
        // The label is found by the knob's name plus "Value".
        auto* label = dynamic_cast<juce::Label*> (DialogTestSupport::findNamed (c.knob, c.knob.getName() + "Value"));
        ASSERT_NE (label, nullptr);

        // The synchronous notification lets the knob parse, store and rewrite the text before the
        // checks below.
        label->setText (c.typed, juce::sendNotificationSync);

        EXPECT_EQ (c.knob.getValue(), c.value) << c.knob.getName() << " " << c.typed;
        EXPECT_EQ (label->getText(), c.shown) << c.knob.getName() << " " << c.typed;
        EXPECT_EQ (listener.values, std::vector<double> { c.value }) << c.knob.getName() << " " << c.typed;
        c.knob.removeListener (&listener);
    }
}

// Tune's zero covers 62 to 66 and level's 0 dB covers 99 to 103. Level climbs 1 dB per step from 1
// (-74) to 51 (-24), then 0.5 dB per step from 52 (-23.5) to 98 (-0.5).
TEST (SampleParameterKnob, TablesOfTuneAndLevelMeetAtTheirEdges)
{
    const std::pair<int, int> cents[] = { { 2, -99 }, { 3, -95 }, { 12, -50 }, { 13, -49 }, { 61, -1 }, { 62, 0 },
                                          { 66, 0 }, { 67, 1 }, { 116, 50 }, { 117, 55 }, { 125, 95 }, { 126, 99 } };
    for (auto [value, expected] : cents)
        EXPECT_EQ (SamplePitchParameterKnob::centsOf (value), expected) << value;

    const std::pair<int, double> decibels[] = { { 1, -74.0 }, { 51, -24.0 }, { 52, -23.5 }, { 98, -0.5 },
                                                { 99, 0.0 }, { 103, 0.0 }, { 104, 0.5 }, { 127, 12.0 } };
    for (auto [value, expected] : decibels)
        EXPECT_EQ (SampleLevelParameterKnob::decibelsOf (value), expected) << value;

    // Without a string table, the level knob shows the bare number.
    SampleLevelParameterKnob withoutTable ("Level", 1, nullptr);
    EXPECT_EQ (withoutTable.valueToText (101), "101");
}
