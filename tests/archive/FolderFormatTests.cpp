/*
 * Checks the bank-folder export formats against exact expected output: a sample written as a WAVE
 * file, global settings and a bank written as JSON, and the names given to files and taken from
 * them. Each test builds its data in memory, runs one writer or name function, and compares the
 * result with bytes assembled by ByteBuilder or with literal text. Any change to field order,
 * spacing or rounding therefore fails here. The global-settings test also parses its own output
 * back to check that the image survives the trip.
 */
#include "TestSupport.h"

#include "archive/BankJson.h"
#include "archive/FolderNames.h"
#include "archive/GlobalJson.h"
#include "archive/WaveFile.h"
#include "data/SamplePcmCodec.h"

#include <gtest/gtest.h>

using TestSupport::ByteBuilder;

TEST (FolderFormat, AWaveFileHoldsThePcmWithoutTheGuardFrameAndThePointsAsLoopAndCues)
{
    TestSupport::ScopedBufferIds ids;
    SampleData sample;
    // One channel of three frames at 24 kHz. The last frame is the guard frame, and end = 1 makes
    // frames 0 and 1 the sample, so the data chunk carries 4 bytes.
    sample.resize (1, 3, 24000.0, false);
    sample.getAudio().setSample (0, 0, SamplePcmCodec::decodeValue (1));
    sample.getAudio().setSample (0, 1, SamplePcmCodec::decodeValue (-2));
    sample.getAudio().setSample (0, 2, SamplePcmCodec::decodeValue (7));   // the guard frame
    sample.setParameter (SampleData::end, 1);

    juce::MemoryOutputStream out;
    ASSERT_TRUE (WaveFile::write (sample, 24000.0, 61, out));

    // The RIFF size of 168 counts everything after the first eight bytes: 4 for "WAVE", 24 for
    // fmt, 68 for smpl, 60 for cue and 12 for data. In smpl, 41667 is the sample period in
    // nanoseconds (1e9 / 24000 rounded), 61 is the unity note passed to write, and the single loop
    // runs from frame 0 to the end frame 1. The cue chunk holds two points, at frames 0 and 1.
    ByteBuilder expected;
    expected.text ("RIFF").le32 (168).text ("WAVE")
        .text ("fmt ").le32 (16).le16 (1).le16 (1).le32 (24000).le32 (48000).le16 (2).le16 (16)
        .text ("smpl").le32 (60).le32 (0).le32 (0).le32 (41667).le32 (61).le32 (0).le32 (0).le32 (0).le32 (1).le32 (0)
            .le32 (0).le32 (0).le32 (0).le32 (1).le32 (0).le32 (0)
        .text ("cue ").le32 (52).le32 (2)
            .le32 (1).le32 (0).text ("data").le32 (0).le32 (0).le32 (0)
            .le32 (2).le32 (1).text ("data").le32 (0).le32 (0).le32 (1)
        .text ("data").le32 (4).le16 (1).le16 (-2);

    EXPECT_EQ (TestSupport::bytesOf (out), expected.bytes);
}

TEST (FolderFormat, GlobalJsonNamesEverySettingWithItsValueAndText)
{
    // The default image must give exactly this text, with two-space indents and one LF per line.
    const auto text = BankJson::jsonText (GlobalJson::toJson (GlobalData::defaultImage));

    juce::String expected = "{\n"
                            "  \"format\": \"plovara-global-settings\",\n"
                            "  \"formatVersion\": 1,\n"
                            "  \"settings\": {\n";
    const std::pair<const char*, const char*> settings[] = {
        { "metronome", "2, \"Rec 1\"" }, { "memoryProtect", "0, \"Off\"" }, { "lcdBacklight", "1, \"Auto\"" },
        { "audioInMode", "1, \"Stereo\"" }, { "patternChange", "0, \"Pattern End\"" }, { "globalMidiChannel", "0, \"1\"" },
        { "keyboardMidiChannel", "1, \"2\"" }, { "localControl", "1, \"On\"" }, { "midiRouting", "0, \"USB+MIDI\"" },
        { "midiClock", "1, \"Internal\"" }, { "audioInLevel", "0, \"+0dB\"" }, { "startTrim", "3, \"150ms\"" },
        { "endTrim", "2, \"30ms\"" } };

    for (auto& [name, valueAndText] : settings)
    {
        // Splitting on the comma gives the number and the quoted text. The quotes stay in the
        // token, so parts[1] is already a JSON string literal.
        const auto parts = juce::StringArray::fromTokens (valueAndText, ",", "\"");
        // Only endTrim, the last setting, goes without a trailing comma.
        expected << "    \"" << name << "\": {\n      \"value\": " << parts[0].trim() << ",\n      \"text\": "
                 << parts[1].trim() << "\n    }" << (juce::String (name) == "endTrim" ? "\n" : ",\n");
    }

    expected << "  },\n  \"otherBits\": \"00000000000000000000000000000000\"\n}\n";
    EXPECT_EQ (text, expected);

    // A non-default image, so the round trip shows that parsing restores every byte rather than
    // falling back to defaults. Any entries past the sixteen listed start at zero.
    const uint8_t image[GlobalData::imageSize] = { 0x99, 0xF4, 0x23, 0xE6, 0xFE, 0xE4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    GlobalData::Image original;
    std::copy (std::begin (image), std::end (image), original.begin());
    EXPECT_EQ (GlobalJson::fromText (BankJson::jsonText (GlobalJson::toJson (original))), original);
}

TEST (FolderFormat, BankJsonBeginsWithTheBankAndDescribesEachSlotAndPattern)
{
    TestSupport::ScopedBufferIds ids;
    BankData bank;
    BankRecord record;
    record.name = "HOUSE";
    // Tempo is held in tenths, so 1255 is written as 125.5.
    record.tempo = 1255;
    record.effect = bank.getEffect().getImage();
    record.samples[1] = SampleRecord::of (bank.getSample (1), {});
    record.samples[1].guardFrame = { -3, 4 };
    record.patterns[0] = PatternRecord::of (*bank.getPattern (0), {});

    const auto text = BankJson::toText (record);

    // Only the head is compared exactly. The format tag and version come first, then name, tempo,
    // MIDI channels and the effect with its knob assignments, up to its first parameter.
    EXPECT_TRUE (text.startsWith ("{\n"
                                  "  \"format\": \"plovara-bank-folder\",\n"
                                  "  \"formatVersion\": 1,\n"
                                  "  \"name\": \"HOUSE\",\n"
                                  "  \"tempo\": 125.5,\n"
                                  "  \"audioInThruFx\": true,\n"
                                  "  \"midiChannels\": {\n"
                                  "    \"part0\": 1,\n"
                                  "    \"part1\": 2\n"
                                  "  },\n"
                                  "  \"effect\": {\n"
                                  "    \"type\": \"Reverb\",\n"
                                  "    \"knob1\": {\n"
                                  "      \"slot\": 2,\n"
                                  "      \"name\": \"Reverb Time\"\n"
                                  "    },\n"
                                  "    \"knob2\": {\n"
                                  "      \"slot\": 0,\n"
                                  "      \"name\": \"Dry/Wet\"\n"
                                  "    },\n"
                                  "    \"parameters\": [\n"
                                  "      {\n"
                                  "        \"slot\": 0,\n"
                                  "        \"name\": \"Dry/Wet\",\n"
                                  "        \"value\": 10,\n"
                                  "        \"text\": \"90:10\"\n"
                                  "      },\n")) << text;

    // Slot 1 appears with key C#3. The guard frame set above is written as a two-number array,
    // placed before the parameters.
    EXPECT_TRUE (text.contains ("    {\n"
                                "      \"key\": \"C#3\",\n"
                                "      \"name\": \"INITSMPL\",\n"
                                "      \"file\": null,\n"
                                "      \"sourceFileName\": \"\",\n"
                                "      \"sampleRate\": 48000,\n"
                                "      \"channels\": 2,\n"
                                "      \"frames\": 0,\n"
                                "      \"headerFlag\": true,\n"
                                "      \"guardFrame\": [\n"
                                "        -3,\n"
                                "        4\n"
                                "      ],\n"
                                "      \"parameters\": {\n"
                                "        \"pan\": 64,\n"
                                "        \"level\": 101,\n")) << text;

    const auto initialPattern = SequenceData::createInitialPattern();
    // Pattern data is embedded whole as Base64 of its raw bytes, so the check encodes the initial
    // pattern itself.
    EXPECT_TRUE (text.contains ("    {\n"
                                "      \"name\": \"INITPTRN\",\n"
                                "      \"length\": 4,\n"
                                "      \"keyboardSample\": 1,\n"
                                "      \"file\": null,\n"
                                "      \"bytes\": \"" + juce::Base64::toBase64 (initialPattern.getData(), initialPattern.getSize())
                                + "\"\n    },\n"));
    // Lines end in LF alone, and the text closes with a newline after the final brace.
    EXPECT_FALSE (text.contains ("\r"));
    EXPECT_TRUE (text.endsWith ("}\n"));
}

TEST (FolderFormat, NamesOfFilesAreSafeAndNamesFromFilesFitTheDevice)
{
    // The one-based slot comes first, in two digits, then the key at one semitone per slot: slot 0
    // is C3, slot 13 is C#4 and slot 35 is B5.
    EXPECT_EQ (FolderNames::sampleFileName (0, "KICK"), "01 C3 KICK.wav");
    // Characters that file systems reject become underscores, and an empty name drops the space
    // before the extension.
    EXPECT_EQ (FolderNames::sampleFileName (13, "A/B:C*?"), "14 C#4 A_B_C__.wav");
    EXPECT_EQ (FolderNames::sampleFileName (35, ""), "36 B5.wav");
    // Pattern files get a P prefix, and trailing dots and spaces are stripped from the name.
    EXPECT_EQ (FolderNames::patternFileName (15, "END.. "), "P16 END.mid");

    // Names taken from files are trimmed, upper-cased, stripped of accents and cut to eight
    // characters. A name with no usable letters becomes empty.
    EXPECT_EQ (FolderNames::deviceName (juce::String::fromUTF8 ("  Snäre Ölig  ")), "SNARE OL");
    EXPECT_EQ (FolderNames::deviceName (juce::String::fromUTF8 ("キック")), "");
    EXPECT_EQ (FolderNames::deviceName ("kick drum 01"), "KICK DRU");

    // uniqueName adds each result to taken, which is why a second KICK gets -3. It also shortens
    // the base so that base plus suffix stays within eight characters, as KICKDRUM shows.
    juce::StringArray taken { "KICK", "KICKDRUM" };
    EXPECT_EQ (FolderNames::uniqueName ("SNARE", taken), "SNARE");
    EXPECT_EQ (FolderNames::uniqueName ("KICK", taken), "KICK-2");
    EXPECT_EQ (FolderNames::uniqueName ("KICK", taken), "KICK-3");
    EXPECT_EQ (FolderNames::uniqueName ("KICKDRUM", taken), "KICKDR-2");

    // Natural order ignores case and compares runs of digits by value, giving 1, 2, 10 rather than
    // 1, 10, 2.
    juce::Array<juce::File> files;
    for (auto name : { "kick 10.wav", "Kick 2.wav", "hat.wav", "kick 1.wav" })
        files.add (juce::File ("/kit").getChildFile (name));
    FolderNames::sortNaturally (files);
    juce::StringArray order;
    for (auto& file : files)
        order.add (file.getFileName());
    EXPECT_EQ (order, juce::StringArray ({ "hat.wav", "kick 1.wav", "Kick 2.wav", "kick 10.wav" }));
}
