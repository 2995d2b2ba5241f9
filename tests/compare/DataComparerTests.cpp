/*
 * Tests for DataComparer on banks, effects and global data, for AudioComparer, and for the text
 * DifferenceText builds from a comparison. The fixture fills two equal banks a and b; each test
 * changes b and checks the Comparison in its reported order: where each difference is, its kind,
 * both values and both display texts. Audio counts as equal when it encodes to the same 16-bit
 * values, samples moved between keys are reported as moves, and pattern bytes no field reads still
 * count. english returns each key unchanged, so a failure report shows the raw keys.
 */
#include "TestSupport.h"

#include "compare/AudioComparer.h"
#include "compare/DataComparer.h"
#include "compare/DifferenceText.h"
#include "data/BankData.h"
#include "data/GlobalData.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace
{
using Kind = Difference::Kind;

const StringTable& strings()
{
    // Built once on first use and shared by every test in the file.
    static const StringTable table ("ParameterStrings");
    return table;
}

// A ramp of the given frames, mono, at 48 kHz: every frame its own value.
void fillRamp (SampleData& sample, int frames, float offset)
{
    sample.resize (1, frames, 48000.0, false);
    // Steps of 1/65536 make every frame distinct; for example, with offset 0.1, frame 2 holds 0.1
    // + 2/65536.
    for (int i = 0; i < frames; ++i)
        sample.getAudio().setSample (0, i, offset + (float) i / 65536.0f);
}

// A bank with audio on C3, C#3 and D3, a named pattern and a delay.
void fillBank (BankData& bank)
{
    bank.setName ("HOUSE");
    const char* names[] = { "KICK", "SNARE", "HAT" };

    for (int key = 0; key < 3; ++key)
    {
        auto& sample = bank.getSample (key);
        // Key 0 gets 1000 frames from 0.0, key 1 gets 1001 frames from 0.1, and key 2 gets 1002
        // frames from 0.2.
        fillRamp (sample, 1000 + key, 0.1f * (float) key);
        sample.setName (names[key]);
    }

    bank.getPattern (0)->setName ("BEAT");
    // The type byte is set first so that setDefaults fills the slots of this type; the comparison
    // names type 7 "Delay".
    bank.getEffect().setByte (EffectData::typeByte, 7);
    EffectParameterAccessor (strings()).setDefaults (bank.getEffect());
}

struct Compared : ::testing::Test
{
    Compared()
    {
        fillBank (a);
        fillBank (b);
    }

    Comparison compareBanks()
    {
        Comparison out;
        comparer.compareBanks (a, b, ItemPlace::noBank, out);
        return out;
    }

    static juce::String english (const juce::String& key) { return key; }

    TestSupport::ScopedBufferIds ids;
    DataComparer comparer { strings() };
    BankData a, b;
};

TEST_F (Compared, EqualBanksAndAudioEqualAtTheDevicesResolution)
{
    EXPECT_TRUE (compareBanks().isEmpty());

    // A value that encodes to the same 16 bits is the same audio.
    auto& sample = b.getSample (0);
    // Adds 1e-7, which changes the float but encodes to the same 16 bits; takeNewBufferId gives b
    // a new buffer id, so the audio must be compared by its values.
    sample.getAudio().setSample (0, 10, sample.getAudio().getSample (0, 10) + 1.0e-7f);
    sample.takeNewBufferId();
    EXPECT_TRUE (compareBanks().isEmpty());
}

// One change of each kind, each reported once with both values and texts.
TEST_F (Compared, EveryKindOfChangeWithItsValuesAndTexts)
{
    b.setName ("HOUSE2");
    b.setTempo (1215);
    b.getSample (0).setParameter (SampleData::level, 90);
    b.getSample (0).setParameter (SampleData::pan, 54);
    b.getSample (1).setSourceFileName ("snare-take");
    // Two frames change, at 500 and 700, so the audio difference starts at 500 and counts 2
    // frames.
    b.getSample (2).getAudio().setSample (0, 500, 0.9f);
    b.getSample (2).getAudio().setSample (0, 700, -0.9f);
    b.getSample (2).takeNewBufferId();
    b.getPattern (0)->setName ("FILL");
    EffectParameterAccessor (strings()).setValue (b.getEffect(), 0, 45);
    const auto out = compareBanks();

    // Eight differences in a fixed order: bank name, tempo, pan, level, source file name, audio,
    // pattern, effect. Pan comes before level even though level was set first. On failure the
    // whole report is printed.
    ASSERT_EQ (out.size(), 8) << DifferenceText::report (out, english);

    EXPECT_EQ (out[0].place.kind, ItemPlace::Kind::bankParameters);
    EXPECT_EQ (out[0].kind, Kind::name);
    EXPECT_EQ (out[0].textA, "HOUSE");
    EXPECT_EQ (out[0].textB, "HOUSE2");

    EXPECT_EQ (out[1].parameterKey, "tempo");
    EXPECT_EQ (out[1].valueA, 1200);
    EXPECT_EQ (out[1].valueB, 1215);
    // Tempo is held in tenths of a BPM: 1215 is shown as 121.5.
    EXPECT_EQ (out[1].textB, "121.5");

    // Sample parameters as the sample page shows them.
    EXPECT_EQ (out[2].place.kind, ItemPlace::Kind::sample);
    EXPECT_EQ (out[2].place.index, 0);
    EXPECT_EQ (out[2].place.name, "KICK");
    EXPECT_EQ (out[2].parameterName, "Pan");
    EXPECT_EQ (out[2].textA, "CNT");
    EXPECT_EQ (out[2].textB, "L10");
    EXPECT_EQ (out[3].parameterKey, "level");
    EXPECT_EQ (out[3].valueA, 101);
    EXPECT_EQ (out[3].valueB, 90);
    EXPECT_EQ (out[3].textA, "+0.0dB");
    EXPECT_EQ (out[3].textB, "-4.5dB");

    EXPECT_EQ (out[4].place.index, 1);
    EXPECT_EQ (out[4].nameField, Difference::NameField::sourceFileName);
    EXPECT_EQ (out[4].textB, "snare-take");

    EXPECT_EQ (out[5].place.index, 2);
    EXPECT_EQ (out[5].kind, Kind::audio);
    EXPECT_EQ (out[5].audio.framesA, 1002);
    EXPECT_EQ (out[5].audio.firstDifferentFrame, 500);
    EXPECT_EQ (out[5].audio.differentFrames, 2);

    EXPECT_EQ (out[6].place.kind, ItemPlace::Kind::pattern);
    EXPECT_EQ (out[6].place.name, "BEAT");
    EXPECT_EQ (out[6].textB, "FILL");

    // Effect parameters through the effect table.
    EXPECT_EQ (out[7].place.kind, ItemPlace::Kind::effect);
    EXPECT_EQ (out[7].place.name, "Delay");
    EXPECT_EQ (out[7].parameterKey, "slot0");
    EXPECT_EQ (out[7].parameterName, "Dry/Wet");
    EXPECT_EQ (out[7].valueB, 45);
    EXPECT_EQ (out[7].textB, "55:45");
}

TEST_F (Compared, AudioOfAnotherLengthRateOrShape)
{
    auto& sample = b.getSample (0);
    SampleData longer;
    // A ramp from 0.0, like a's key 0, but 1010 frames long: the first 1000 frames match, so the
    // difference starts at frame 1000 and covers the 10 extra frames.
    fillRamp (longer, 1010, 0.0f);
    sample.copyAudioFrom (longer);
    const auto out = compareBanks();

    ASSERT_EQ (out.size(), 1);
    EXPECT_EQ (out[0].audio.framesB, 1010);
    EXPECT_EQ (out[0].audio.firstDifferentFrame, 1000);
    EXPECT_EQ (out[0].audio.differentFrames, 10);

    // The same values at another rate: the frames are equal, the audio not.
    sample.copyAudioFrom (a.getSample (0));
    // Same frame count and values at half the rate: the frames compare equal, but the audio is
    // still reported through rateB.
    sample.resize (1, 1000, 24000.0, true);
    const auto rate = compareBanks();
    ASSERT_EQ (rate.size(), 1);
    EXPECT_TRUE (rate[0].audio.framesEqual());
    EXPECT_EQ (rate[0].audio.rateB, 24000.0);
}

// Without the identity manager every buffer has identity 0, which says
// nothing about the audio.
TEST (AudioComparer, AudioWithoutIdentityIsComparedByItsValues)
{
    // Without ScopedBufferIds both buffers have id 0, so the comparer has to compare values:
    // offsets 0.0 and 0.5 make all 100 frames differ.
    SampleData a, b;
    fillRamp (a, 100, 0.0f);
    fillRamp (b, 100, 0.5f);
    ASSERT_EQ (a.getBufferId(), 0);
    ASSERT_EQ (b.getBufferId(), 0);

    EXPECT_FALSE (AudioComparer::isSame (a, b));
    EXPECT_EQ (AudioComparer::compare (a, b).differentFrames, 100);
}

TEST_F (Compared, PatternsByLengthKeyboardSampleAndMeasures)
{
    auto& pattern = *b.getPattern (3);
    const auto before = compareBanks().size();
    EXPECT_EQ (before, 0);

    // Measure 2's marker and time event follow those of measures 0 and 1.
    pattern.getBytes()[512 + 2 * 8 + 7] = 0x40;
    pattern.setKeyboardSample (4);
    const auto out = compareBanks();

    ASSERT_EQ (out.size(), 2);
    EXPECT_EQ (out[0].parameterKey, "keyboardSample");
    // Keyboard sample 4 is shown one-based, as "5".
    EXPECT_EQ (out[0].textB, "5");
    EXPECT_EQ (out[1].kind, Kind::events);
    EXPECT_EQ (out[1].firstMeasure, 2);
    EXPECT_EQ (out[1].differentMeasures, 1);

    // A byte no field reads still makes the patterns differ.
    pattern.copyFrom (*a.getPattern (3));
    // Byte 420 is read by no field, but the patterns still differ; firstMeasure is -1 because no
    // measure can be named.
    pattern.getBytes()[420] = 0x00;
    const auto hidden = compareBanks();
    ASSERT_EQ (hidden.size(), 1);
    EXPECT_EQ (hidden[0].kind, Kind::events);
    EXPECT_EQ (hidden[0].firstMeasure, -1);
}

// A sample on another key is one move, not two changes; its other changes
// follow the move.
TEST_F (Compared, MovedSwappedAndCopiedSamples)
{
    // Key 0 is emptied and its sample reappears on key 5 with a new decay: one move, then the
    // decay change reported under key 5.
    b.getSample (0).resetToDefaults();
    b.getSample (5).copyFrom (a.getSample (0));
    b.getSample (5).setParameter (SampleData::decay, 40);

    const auto moved = compareBanks();
    ASSERT_EQ (moved.size(), 2);
    EXPECT_EQ (moved[0].kind, Kind::moved);
    EXPECT_EQ (moved[0].place.index, 5);
    EXPECT_EQ (moved[0].movedFrom, 0);
    // Key 5 was empty in a, so the move replaced no named sample.
    EXPECT_TRUE (moved[0].replacedName.isEmpty());
    EXPECT_EQ (moved[1].place.index, 5);
    EXPECT_EQ (moved[1].parameterName, "Decay");

    // A swap is two moves.
    b.copyFrom (a);
    b.getSample (1).copyFrom (a.getSample (2));
    b.getSample (2).copyFrom (a.getSample (1));
    const auto swapped = compareBanks();
    ASSERT_EQ (swapped.size(), 2) << DifferenceText::report (swapped, english);
    // A swap gives one move per key, in key order: key 1 moved from 2, then key 2 moved from 1.
    EXPECT_EQ (swapped[0].movedFrom, 2);
    EXPECT_EQ (swapped[1].movedFrom, 1);

    // A move over another sample names the sample it replaced.
    b.copyFrom (a);
    // KICK moves onto key 1 over SNARE and key 0 is emptied: a single move whose replacedName is
    // SNARE.
    b.getSample (1).copyFrom (a.getSample (0));
    b.getSample (0).resetToDefaults();
    const auto replacing = compareBanks();
    ASSERT_EQ (replacing.size(), 1);
    EXPECT_EQ (replacing[0].replacedName, "SNARE");

    // A copy leaves its source in place: the copy's key changed.
    b.copyFrom (a);
    // KICK stays on key 0, so the copy on key 7 is not a move; it is reported as changes to key 7,
    // its name first.
    b.getSample (7).copyFrom (a.getSample (0));
    const auto copied = compareBanks();
    ASSERT_FALSE (copied.isEmpty());
    EXPECT_EQ (copied[0].place.index, 7);
    EXPECT_EQ (copied[0].kind, Kind::name);
}

TEST_F (Compared, EffectOfAnotherTypeAndGlobalSettings)
{
    // The default effect's type is shown as "Reverb", against a's "Delay".
    b.getEffect().resetToDefaults();
    Comparison out;
    comparer.compareEffects (a.getEffect(), b.getEffect(), 2, out);

    // Type and knobs only: the slots of two types mean different things.
    ASSERT_EQ (out.size(), 3);
    EXPECT_EQ (out[0].place.bank, 2);
    EXPECT_EQ (out[0].textA, "Delay");
    EXPECT_EQ (out[0].textB, "Reverb");
    EXPECT_EQ (out[2].parameterName, "Knob 2");
    EXPECT_EQ (out[2].textB, "Dry/Wet");

    GlobalData globalA, globalB;
    globalB.setField (GlobalData::midiClock, 3);
    Comparison global;
    // midiClock 3 is shown as "External MIDI"; the default is shown as "Internal".
    comparer.compareGlobalData (globalA, globalB, global);
    ASSERT_EQ (global.size(), 1);
    EXPECT_EQ (global[0].parameterName, "MIDI Clock");
    EXPECT_EQ (global[0].textA, "Internal");
    EXPECT_EQ (global[0].textB, "External MIDI");
}

TEST_F (Compared, ReportReadsOneLinePerDifferenceUnderItsBankAndItem)
{
    b.getSample (0).setParameter (SampleData::level, 90);
    b.getSample (0).setName ("KICK2");
    GlobalData globalA, globalB;
    globalB.setField (GlobalData::metronome, 4);

    Comparison out;
    // Bank 1 is titled "Bank B". The global data is appended to the same list, after the bank's
    // differences.
    comparer.compareBanks (a, b, 1, out);
    comparer.compareGlobalData (globalA, globalB, out);

    const auto textOf = [] (const juce::String& key)
    {
        if (key == "Compare_Bank") return juce::String ("Bank");
        if (key == "Compare_Sample") return juce::String ("Sample");
        if (key == "Compare_Name") return juce::String ("Name");
        if (key == "Compare_GlobalData") return juce::String ("Global data");
        return key;
    };

    // Bank at no indent, item at two spaces, differences at four. The sample title uses the key
    // and a's name; the name difference comes before level; global data stands at top level.
    EXPECT_EQ (DifferenceText::report (out, textOf),
               "Bank B\n"
               "  Sample C3 KICK\n"
               "    Name: KICK -> KICK2\n"
               "    Level: +0.0dB -> -4.5dB\n"
               "Global data\n"
               "  Metronome: Rec 1 -> On\n");
    // placeTitle joins the bank and item titles with a comma.
    EXPECT_EQ (DifferenceText::placeTitle (out[0].place, textOf), "Bank B, Sample C3 KICK");
}
}
