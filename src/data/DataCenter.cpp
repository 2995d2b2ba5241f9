/*
 * Owns the editable data and makes sample copies and swaps in the edit bank after checking the
 * indexes and memory. After each change it tells the sample hook and, when the current sample
 * changed, broadcasts to the whole program. The global settings file is read in the constructor
 * and written in the destructor. Both swallow read and write errors, so startup and shutdown go
 * on.
 */
#include "data/DataCenter.h"

#include "app/Exception.h"
#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/UserFolders.h"
#include "data/DataFile.h"
#include "resources/MessageBoxes.h"

// The effect accessor is built last and asks the edit bank for its tempo on each call, so it
// follows tempo changes; editBank is declared earlier and so already exists.
DataCenter::DataCenter (const StringTable& strings)
    : allData (std::make_unique<AllData>()),
      editBank (std::make_unique<BankData>()),
      globalData (std::make_unique<GlobalData>()),
      parameterStrings (strings),
      effectAccessor (std::make_unique<EffectParameterAccessor> (strings, [this] { return editBank->getTempo(); }))
{
    readGlobalSettings();
}

DataCenter::~DataCenter()
{
    writeGlobalSettings();
}

juce::File DataCenter::getGlobalSettingsFile()
{
    return UserFolders::getSettingsFolder().getChildFile (globalSettingsFileName);
}

void DataCenter::readGlobalSettings()
{
    const auto file = getGlobalSettingsFile();

    if (! file.existsAsFile())
        return;

    // A damaged file leaves the defaults in place; the next shutdown
    // replaces it.
    juce::FileInputStream in (file);
    // Reads into a separate object, so a throw partway through leaves globalData untouched.
    GlobalData settings;

    try
    {
        if (in.openedOk() && settings.readFrom (in))
            globalData->copyFrom (settings);
    }
    catch (const Exception&)
    {
    }
}

void DataCenter::writeGlobalSettings()
{
    try
    {
        DataFile::write (*globalData, getGlobalSettingsFile());
    }
    catch (const Exception&)
    {
        // Shutdown goes on; the old settings file is still there.
    }
}

bool DataCenter::checkSampleMemory (int index, juce::int64 incomingBytes) const
{
    if (editBank->getFreeSampleMemoryReplacing (index, incomingBytes) >= 0)
        return true;

    MessageBoxes::errorBox ("Error_NoFreeMemoryToCopySample");
    return false;
}

bool DataCenter::checkPatternMemory (int index, juce::int64 incomingBytes) const
{
    if (editBank->getFreePatternMemoryReplacing (index, incomingBytes) >= 0)
        return true;

    MessageBoxes::errorBox ("Error_NoFreeMemoryToCopyPattern");
    return false;
}

bool DataCenter::copySample (int source, int destination)
{
    // Indexes are checked first because getSample is called with them; the memory check weighs the
    // source's size against what the destination would free.
    if (! isSampleIndex (source) || ! isSampleIndex (destination)
        || ! checkSampleMemory (destination, editBank->getSample (source).getMemorySize()))
        return false;

    editBank->getSample (destination).copyFrom (editBank->getSample (source));
    modified = true;
    sampleHasChanged (destination);
    return true;
}

bool DataCenter::swapSamples (int first, int second)
{
    if (! isSampleIndex (first) || ! isSampleIndex (second))
        return false;

    auto& a = editBank->getSample (first);
    auto& b = editBank->getSample (second);
    // The copy keeps first's contents, because the next line overwrites them.
    const SampleData firstCopy (a);
    a.copyFrom (b);
    b.copyFrom (firstCopy);
    modified = true;
    sampleHasChanged (first);
    sampleHasChanged (second);
    return true;
}

void DataCenter::sampleHasChanged (int index)
{
    if (sampleChanged)
        sampleChanged (index);

    if (index == editBank->getSampleSet().getCurrentSampleIndex())
        MessageEngine::broadcast (MessageIds::dataChanged);
}
