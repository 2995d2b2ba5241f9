/*
 * Runs the preferences store against real files in a temporary application data folder. A missing
 * file gives the defaults, and ending a PreferencesData's life writes every key in a fixed order.
 * Another root tag or unparsable text falls back to the defaults, and each element is read on its
 * own. A save that fails under a file size limit leaves the old file in place. The fixture points
 * the application data folder at its own temporary folder before any PreferencesData is built and
 * removes the override afterwards, so each test reads and writes only its own files.
 */
#include "TestSupport.h"

#include "app/UserFolders.h"
#include "prefs/PreferencesData.h"

#include <gtest/gtest.h>

namespace
{
// The temporary folder is a member, so it already exists when the constructor body points the
// override at it. The destructor body clears the override before the folder member itself is
// destroyed.
struct PreferencesFixture : ::testing::Test
{
    PreferencesFixture() { UserFolders::overrideApplicationDataFolder (temp.folder); }
    ~PreferencesFixture() override { UserFolders::overrideApplicationDataFolder ({}); }

    // The path where the tests expect PreferencesData to store its file under the overridden
    // folder; every existence and content check below goes through it.
    juce::File file() const
    {
        return temp.folder.getChildFile ("Tavir").getChildFile ("Plovara Editor").getChildFile ("PreferencesData.xml");
    }

    // Prepends the XML declaration so only the body differs between tests. The directory is
    // created first so a test can write a file before any PreferencesData has saved one.
    void writeFile (const juce::String& body) const
    {
        file().getParentDirectory().createDirectory();
        file().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    }

    TestSupport::TemporaryFolder temp;
};

// The defaults are every flag true, the numbers listed here, every text empty and no histories.
// Both the missing-file and the broken-file tests compare against this, so a changed default must
// change here too.
void expectDefaults (const PreferencesData& prefs)
{
    for (int i = 0; i < PreferencesData::numFlags; ++i)
        EXPECT_TRUE (prefs.getFlag ((PreferencesData::Flag) i)) << "flag " << i;

    EXPECT_EQ (prefs.getNumber (PreferencesData::knobMode), 0);
    EXPECT_EQ (prefs.getNumber (PreferencesData::waveGraphViewScale), 128);
    EXPECT_EQ (prefs.getNumber (PreferencesData::windowHeight), 420);
    EXPECT_EQ (prefs.getNumber (PreferencesData::windowHeightWithWaveformEditor), 540);
    EXPECT_EQ (prefs.getNumber (PreferencesData::verifyAfterWriting), PreferencesData::verifyRestoreAndBankWrites);

    for (int i = 0; i < PreferencesData::numTexts; ++i)
        EXPECT_TRUE (prefs.getText ((PreferencesData::Text) i).isEmpty()) << "text " << i;

    EXPECT_TRUE (prefs.getSampleFileTreeHistories().isEmpty());
    // Even with nothing stored, the getter hands back an element with this tag rather than
    // nothing; the line dereferences it.
    EXPECT_EQ (prefs.getAudioDeviceSettings()->getTagName(), "AudioDeviceSettings");
}
}

TEST_F (PreferencesFixture, MissingFileGivesDefaultsAndShutdownWritesEveryKeyInOrder)
{
    {
        // The inner scope ends this object's life, and that is what writes the file; the file is
        // read only after the brace.
        PreferencesData prefs;
        expectDefaults (prefs);
        prefs.setSampleFileTreeHistories ({ "/one", "/two" });
        prefs.setFlag (PreferencesData::waveGraphAutoScroll, false);
    }

    const auto text = file().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "PlovaraEditorPreferences");

    juce::StringArray order;
    for (auto* child : document->getChildIterator())
        order.add (child->getTagName());

    // Seven flags, five numbers and ten texts, then the history list and the audio settings. A key
    // added anywhere must be added here in its position.
    const juce::StringArray expectedOrder {
        "ShowWaveformEditor", "WarningBeforeWriting", "WaveGraphAutoScroll", "SampleFileTreeAutoPreview",
        "TargetSampleAutoPlay", "EnableParameterChange", "AudioPlaySelection", "KnobMode", "WaveGraphViewScale",
        "WindowHeight", "WindowHeightWithWaveformEditor", "VerifyAfterWriting", "SampleFileTreeLastFolder",
        "LastBankReceiveTargetFolder", "BackupFileFolder", "BankFileFolder", "SampleFileFolder", "PatternFileFolder",
        "GlobalFileFolder", "ImportableSampleFolder", "ImportablePatternFolder", "SampleFileTreeHistories",
        "AudioDeviceSettings"
    };
    EXPECT_EQ (order, expectedOrder);

    EXPECT_EQ (document->getChildByName ("ShowWaveformEditor")->getStringAttribute ("value"), "true");
    EXPECT_EQ (document->getChildByName ("WaveGraphAutoScroll")->getStringAttribute ("value"), "false");
    // An empty text is still written with an empty value attribute; if the attribute were left
    // out, the "absent" fallback would show.
    EXPECT_EQ (document->getChildByName ("GlobalFileFolder")->getStringAttribute ("value", "absent"), "");
    EXPECT_EQ (document->getChildByName ("WindowHeight")->getStringAttribute ("value"), "420");
    // Each history entry becomes its own child element, in the order it was set: "/one" first,
    // "/two" second.
    EXPECT_EQ (document->getChildByName ("SampleFileTreeHistories")->getNumChildElements(), 2);
    EXPECT_EQ (document->getChildByName ("SampleFileTreeHistories")->getChildElement (1)->getStringAttribute ("value"), "/two");
}

TEST_F (PreferencesFixture, AnotherRootOrBrokenTextLeavesEveryDefault)
{
    // Only this exact root tag is accepted, so values under another root are not picked up.
    writeFile ("<OtherProgram><KnobMode value=\"1\"/><WindowHeight value=\"600\"/></OtherProgram>");
    expectDefaults (PreferencesData());

    // The text is cut off inside an element, so parsing fails as a whole. Nothing is taken from
    // the part that could be read.
    writeFile ("<PlovaraEditorPreferences><KnobMode value=\"1\"");
    expectDefaults (PreferencesData());
}

// Flags are read per element. "Yes" and "  true" give true, while "no", "0" and an empty value
// give false. Only a missing attribute or element keeps the default. So value="" on
// WaveGraphAutoScroll gives false, but the bare SampleFileTreeAutoPreview stays true. Of the four
// history items, the empty and the attribute-less ones are dropped, which leaves { "/a", "/b" }.
TEST_F (PreferencesFixture, ValuesAreReadFieldByField)
{
    writeFile ("<PlovaraEditorPreferences>"
               "<ShowWaveformEditor value=\"Yes\"/>"
               "<WarningBeforeWriting value=\"no\"/>"
               "<WaveGraphAutoScroll value=\"\"/>"
               "<SampleFileTreeAutoPreview/>"
               "<TargetSampleAutoPlay value=\"  true\"/>"
               "<EnableParameterChange value=\"0\"/>"
               "<KnobMode value=\"1\"/>"
               "<WaveGraphViewScale/>"
               "<WindowHeight value=\"612\"/>"
               "<PatternFileFolder value=\"/home/me/patterns\"/>"
               "<SampleFileTreeHistories><Item value=\"/a\"/><Item value=\"\"/><Item/><Item value=\"/b\"/></SampleFileTreeHistories>"
               "<AudioDeviceSettings><DeviceName Value=\"Speakers\"/></AudioDeviceSettings>"
               "</PlovaraEditorPreferences>");

    PreferencesData prefs;
    EXPECT_TRUE (prefs.getFlag (PreferencesData::showWaveformEditor));
    EXPECT_FALSE (prefs.getFlag (PreferencesData::warningBeforeWriting));
    EXPECT_FALSE (prefs.getFlag (PreferencesData::waveGraphAutoScroll));
    EXPECT_TRUE (prefs.getFlag (PreferencesData::sampleFileTreeAutoPreview));   // no attribute: default
    EXPECT_TRUE (prefs.getFlag (PreferencesData::targetSampleAutoPlay));
    EXPECT_FALSE (prefs.getFlag (PreferencesData::enableParameterChange));
    EXPECT_TRUE (prefs.getFlag (PreferencesData::audioPlaySelection));          // no element: default

    EXPECT_EQ (prefs.getNumber (PreferencesData::knobMode), 1);
    EXPECT_EQ (prefs.getNumber (PreferencesData::waveGraphViewScale), 128);
    EXPECT_EQ (prefs.getNumber (PreferencesData::windowHeight), 612);
    EXPECT_EQ (prefs.getNumber (PreferencesData::windowHeightWithWaveformEditor), 540);
    EXPECT_EQ (prefs.getNumber (PreferencesData::verifyAfterWriting), PreferencesData::verifyRestoreAndBankWrites);

    // Chooser folder 3 and the patternFileFolder text return the same stored value.
    EXPECT_EQ (prefs.getChooserFolder (3), "/home/me/patterns");
    EXPECT_EQ (prefs.getText (PreferencesData::patternFileFolder), "/home/me/patterns");
    EXPECT_EQ (prefs.getSampleFileTreeHistories(), juce::StringArray ({ "/a", "/b" }));
    // The audio settings come back as stored, attribute names in their own case ("Value").
    EXPECT_EQ (prefs.getAudioDeviceSettings()->getChildByName ("DeviceName")->getStringAttribute ("Value"), "Speakers");
}

// Changes made through the singleton are kept in memory until releaseInstance writes them. Chooser
// indices 7 and -1 are not stored, so index 7 reads back empty. The second audio call, with
// another tag name, does not replace the first: BufferSize still reads 512.
TEST_F (PreferencesFixture, ChangesSurviveTheSingletonsLifetime)
{
    auto* prefs = PreferencesData::getInstance();
    ASSERT_NE (prefs, nullptr);
    prefs->setChooserFolder (1, "/banks");
    prefs->setChooserFolder (7, "/ignored");
    prefs->setChooserFolder (-1, "/ignored");
    prefs->setFlag (PreferencesData::audioPlaySelection, false);
    prefs->setNumber (PreferencesData::knobMode, 1);
    prefs->setText (PreferencesData::lastBankReceiveTargetFolder, "/received");

    juce::XmlElement audio ("AudioDeviceSettings");
    audio.createNewChildElement ("BufferSize")->setAttribute ("Value", 512);
    prefs->setAudioDeviceSettings (audio);
    prefs->setAudioDeviceSettings (juce::XmlElement ("SomethingElse"));

    EXPECT_FALSE (file().exists());   // nothing is written before shutdown
    PreferencesData::releaseInstance();
    ASSERT_TRUE (file().existsAsFile());

    // A fresh object reads the file the release just wrote.
    PreferencesData again;
    EXPECT_EQ (again.getChooserFolder (1), "/banks");
    EXPECT_EQ (again.getChooserFolder (7), "");
    EXPECT_FALSE (again.getFlag (PreferencesData::audioPlaySelection));
    EXPECT_EQ (again.getNumber (PreferencesData::knobMode), 1);
    EXPECT_EQ (again.getText (PreferencesData::lastBankReceiveTargetFolder), "/received");
    EXPECT_EQ (again.getAudioDeviceSettings()->getChildByName ("BufferSize")->getIntAttribute ("Value"), 512);
}

#ifndef _WIN32 // no file size limits there
// The text is "/deep" repeated 2000 times, which is 10000 characters and more than the 4096-byte
// limit. The save must return false, leave the old text unchanged and leave no extra file in the
// folder. Once the limit is lifted, the same object saves successfully.
TEST_F (PreferencesFixture, AFailedSaveLeavesTheOldFile)
{
    writeFile ("<PlovaraEditorPreferences><KnobMode value=\"1\"/></PlovaraEditorPreferences>");
    const auto oldText = file().loadFileAsString();

    PreferencesData prefs;
    prefs.setText (PreferencesData::sampleFileTreeLastFolder, juce::String::repeatedString ("/deep", 2000));

    bool saved = true;
    {
        // The limit is scoped so that it is lifted before the second save below.
        TestSupport::FileSizeLimit limit (4096);
        saved = prefs.save();
    }
    EXPECT_FALSE (saved);
    EXPECT_EQ (file().loadFileAsString(), oldText);
    // A count of one means no temporary or partial file was left beside the preferences file.
    EXPECT_EQ (file().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);

    EXPECT_TRUE (prefs.save());
    EXPECT_TRUE (PreferencesData().getText (PreferencesData::sampleFileTreeLastFolder).startsWith ("/deep/deep"));
}
#endif
