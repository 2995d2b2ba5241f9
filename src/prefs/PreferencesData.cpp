/*
 * Keeps the program's preferences in memory and stores them as one XML file in the settings
 * folder. Flags, numbers and texts live in arrays indexed by their enums, and each is paired by
 * position with an XML key in the tables below, so every table must keep its enum's order. Each
 * accessor takes the mutex, so settings can be read and written from any thread. The constructor
 * starts from the table defaults and then lays the file's values over them; the destructor saves.
 */
#include "prefs/PreferencesData.h"

#include "app/FileReplacement.h"
#include "app/UserFolders.h"

namespace
{
// A key and the value used when the file does not have it.
template <typename Value>
struct Setting
{
    const char* key;
    Value initial;
};

// Sized by numFlags, so a table with more entries than the enum does not compile.
const Setting<bool> flagSettings[PreferencesData::numFlags] = {
    { "ShowWaveformEditor", true },
    { "WarningBeforeWriting", true },
    { "WaveGraphAutoScroll", true },
    { "SampleFileTreeAutoPreview", true },
    { "TargetSampleAutoPlay", true },
    { "EnableParameterChange", true },
    { "AudioPlaySelection", true },
};

const Setting<int> numberSettings[PreferencesData::numNumbers] = {
    { "KnobMode", 0 },
    { "WaveGraphViewScale", 128 },
    { "WindowHeight", 420 },
    { "WindowHeightWithWaveformEditor", 540 },
    { "VerifyAfterWriting", PreferencesData::verifyRestoreAndBankWrites },
};

// Texts start empty. The chooser folders sit next to one another from BackupFileFolder on, because
// getChooserFolder reaches them as backupFileFolder plus a kind.
const char* const textKeys[PreferencesData::numTexts] = {
    "SampleFileTreeLastFolder",
    "LastBankReceiveTargetFolder",
    "BackupFileFolder",
    "BankFileFolder",
    "SampleFileFolder",
    "PatternFileFolder",
    "GlobalFileFolder",
    "ImportableSampleFolder",
    "ImportablePatternFolder",
};

// Histories are stored as one element holding an Item child per folder, each with the folder in
// its value attribute.
const char* const historiesKey = "SampleFileTreeHistories";
const char* const historyItemTag = "Item";
const char* const valueAttribute = "value";

// Adds <key value="..."/> to the document.
void addValueElement (juce::XmlElement& document, const juce::String& key, const juce::String& value)
{
    document.createNewChildElement (key)->setAttribute (valueAttribute, value);
}
}

// Starts with an empty device-settings element of the right tag, so getAudioDeviceSettings has
// something to copy before any file is read.
PreferencesData::PreferencesData()
    : audioDeviceSettings (std::make_unique<juce::XmlElement> (audioDeviceSettingsTag))
{
    for (int i = 0; i < numFlags; ++i)
        flags[(size_t) i] = flagSettings[i].initial;

    for (int i = 0; i < numNumbers; ++i)
        numbers[(size_t) i] = numberSettings[i].initial;

    // A missing or unparsable file leaves every default in place.
    if (auto document = juce::parseXML (getFile()))
        loadFromXml (*document);
}

PreferencesData::~PreferencesData()
{
    // Nobody is left to tell about a failure at shutdown; the old file stays.
    save();
}

juce::File PreferencesData::getFile()
{
    return UserFolders::getSettingsFolder().getChildFile (fileName);
}

bool PreferencesData::getFlag (Flag flag) const
{
    std::lock_guard<std::mutex> guard (lock);
    return flags[(size_t) flag];
}

void PreferencesData::setFlag (Flag flag, bool value)
{
    std::lock_guard<std::mutex> guard (lock);
    flags[(size_t) flag] = value;
}

int PreferencesData::getNumber (Number number) const
{
    std::lock_guard<std::mutex> guard (lock);
    return numbers[(size_t) number];
}

void PreferencesData::setNumber (Number number, int value)
{
    std::lock_guard<std::mutex> guard (lock);
    numbers[(size_t) number] = value;
}

juce::String PreferencesData::getText (Text text) const
{
    std::lock_guard<std::mutex> guard (lock);
    return texts[(size_t) text];
}

void PreferencesData::setText (Text text, const juce::String& value)
{
    std::lock_guard<std::mutex> guard (lock);
    texts[(size_t) text] = value;
}

juce::String PreferencesData::getChooserFolder (int kind) const
{
    // A kind outside the chooser range gives an empty folder, and setting one is ignored.
    return isChooserFolderKind (kind) ? getText ((Text) (backupFileFolder + kind)) : juce::String();
}

void PreferencesData::setChooserFolder (int kind, const juce::String& folder)
{
    if (isChooserFolderKind (kind))
        setText ((Text) (backupFileFolder + kind), folder);
}

juce::StringArray PreferencesData::getSampleFileTreeHistories() const
{
    std::lock_guard<std::mutex> guard (lock);
    return sampleFileTreeHistories;
}

void PreferencesData::setSampleFileTreeHistories (const juce::StringArray& folders)
{
    std::lock_guard<std::mutex> guard (lock);
    sampleFileTreeHistories = folders;
}

std::unique_ptr<juce::XmlElement> PreferencesData::getAudioDeviceSettings() const
{
    std::lock_guard<std::mutex> guard (lock);
    // Returns a copy, so the caller can use it outside the lock.
    return std::make_unique<juce::XmlElement> (*audioDeviceSettings);
}

void PreferencesData::setAudioDeviceSettings (const juce::XmlElement& settings)
{
    // An element with any other tag is dropped, and the stored settings stay.
    if (! settings.hasTagName (audioDeviceSettingsTag))
        return;

    std::lock_guard<std::mutex> guard (lock);
    audioDeviceSettings = std::make_unique<juce::XmlElement> (settings);
}

std::unique_ptr<juce::XmlElement> PreferencesData::createXml() const
{
    // The lock is held for the whole build, so the file gets the values as they stood at one
    // moment.
    std::lock_guard<std::mutex> guard (lock);
    auto document = std::make_unique<juce::XmlElement> (rootTag);

    for (int i = 0; i < numFlags; ++i)
        addValueElement (*document, flagSettings[i].key, flags[(size_t) i] ? "true" : "false");

    for (int i = 0; i < numNumbers; ++i)
        addValueElement (*document, numberSettings[i].key, juce::String (numbers[(size_t) i]));

    for (int i = 0; i < numTexts; ++i)
        addValueElement (*document, textKeys[i], texts[(size_t) i]);

    auto* histories = document->createNewChildElement (historiesKey);
    for (auto& folder : sampleFileTreeHistories)
        addValueElement (*histories, historyItemTag, folder);

    // addChildElement takes ownership of the new copy.
    document->addChildElement (new juce::XmlElement (*audioDeviceSettings));
    return document;
}

void PreferencesData::loadFromXml (const juce::XmlElement& document)
{
    // A document with another root is ignored, and nothing changes.
    if (! document.hasTagName (rootTag))
        return;

    std::lock_guard<std::mutex> guard (lock);

    // A present element without the attribute keeps the value it had.
    for (int i = 0; i < numFlags; ++i)
        if (auto* element = document.getChildByName (flagSettings[i].key))
            flags[(size_t) i] = element->getBoolAttribute (valueAttribute, flags[(size_t) i]);

    // A key missing from the file keeps its current value, so a file written before a setting
    // existed still loads.
    for (int i = 0; i < numNumbers; ++i)
        if (auto* element = document.getChildByName (numberSettings[i].key))
            numbers[(size_t) i] = element->getIntAttribute (valueAttribute, numbers[(size_t) i]);

    for (int i = 0; i < numTexts; ++i)
        if (auto* element = document.getChildByName (textKeys[i]))
            texts[(size_t) i] = element->getStringAttribute (valueAttribute, texts[(size_t) i]);

    if (auto* histories = document.getChildByName (historiesKey))
    {
        // A histories element that is present replaces the whole list. Items with an empty value
        // are skipped.
        sampleFileTreeHistories.clear();

        for (auto* item : histories->getChildWithTagNameIterator (historyItemTag))
        {
            const auto folder = item->getStringAttribute (valueAttribute);
            if (folder.isNotEmpty())
                sampleFileTreeHistories.add (folder);
        }
    }

    // The device settings are copied whole, replacing the empty default.
    if (auto* settings = document.getChildByName (audioDeviceSettingsTag))
        audioDeviceSettings = std::make_unique<juce::XmlElement> (*settings);
}

bool PreferencesData::save() const
{
    // The XML is built under the lock, and writing it runs without the lock.
    const auto document = createXml();

    // Gives back what FileReplacement::write reports, as a bool; the destructor ignores it.
    return (bool) FileReplacement::write (getFile(), [&document] (juce::OutputStream& out)
    {
        document->writeTo (out);
        return true;
    });
}
