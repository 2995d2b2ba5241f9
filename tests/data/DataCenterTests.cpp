/*
 * Tests DataCenter, which holds the edit bank and global settings, checks bank memory before
 * copying a sample or a pattern, swaps samples and gives an effect accessor that follows the bank.
 * The fixture points the user data and swap folders into a temporary folder for each test and
 * clears both afterwards, so settings saved by one center are seen only by later centers in the
 * same test. Message boxes are replaced by a scripted set that records the key of each box shown,
 * which the memory tests check.
 */
#include "TestSupport.h"
#include "support/ScriptedMessageBoxes.h"

#include "app/UserFolders.h"
#include "data/DataCenter.h"
#include "data/DataFile.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
struct DataCenterTest : public ::testing::Test
{
    TemporaryFolder temp;
    ScopedBufferIds ids;
    StringTable strings { "ParameterStrings" };

    DataCenterTest()
    {
        // Both overrides must be in place before any DataCenter is built, since a center reads the
        // settings file when made and writes it when destroyed.
        UserFolders::overrideApplicationDataFolder (temp.folder);
        SwapFolder::overrideBaseFolder (temp.folder.getChildFile ("swap"));
    }

    ~DataCenterTest() override
    {
        // An empty File clears each override, in the reverse order of setting them.
        SwapFolder::overrideBaseFolder ({});
        UserFolders::overrideApplicationDataFolder ({});
    }

    // Each of the 36 samples gets 2 channels of 13 * 8192 + 1 frames, 13 * 32768 + 4 bytes at 2
    // bytes a value, which rounds up to 14 blocks of 32 KiB; together they exceed the bank's
    // sample memory.
    static void fillOverBudget (BankData& bank)
    {
        for (int i = 0; i < SampleSet::numSamples; ++i)
            bank.getSample (i).resize (2, 13 * 32768 / 4 + 1, 48000.0, false);
    }
};
}

TEST_F (DataCenterTest, StartsEmptyAndKeepsTheGlobalSettingsAcrossRuns)
{
    const auto settingsFile = temp.folder.getChildFile ("Tavir/Plovara Editor/GlobalSettings.plvr_glob");
    {
        DataCenter center (strings);
        EXPECT_FALSE (center.isModified());
        EXPECT_EQ (center.getDocumentFile(), juce::File());
        EXPECT_NE (center.getAllData(), nullptr);
        EXPECT_TRUE (center.getAllData()->isValid());
        EXPECT_EQ (center.getGlobalData().getImage(), GlobalData::defaultImage);
        EXPECT_EQ (center.getEditBank().getName(), "INITBANK");
        // Changing one field is enough for the settings to be saved when this center is destroyed
        // at the end of the scope.
        center.getGlobalData().setField (GlobalData::midiRouting, 2);
    }
    ASSERT_TRUE (settingsFile.existsAsFile());
    EXPECT_EQ (settingsFile.getSize(), 48);
    {
        DataCenter center (strings);
        EXPECT_EQ (center.getGlobalData().getField (GlobalData::midiRouting), 2);
    }

    // A file that holds no settings chunk makes the next center fall back to the default image
    // instead of failing.
    settingsFile.replaceWithText ("damaged");
    DataCenter center (strings);
    EXPECT_EQ (center.getGlobalData().getImage(), GlobalData::defaultImage);
}

TEST_F (DataCenterTest, CopyingASampleChecksTheMemoryFirst)
{
    ScriptedMessageBoxes boxes;
    ScopedMessageBoxes installed (boxes);
    DataCenter center (strings);
    std::vector<int> changed;
    center.setSampleChangedHook ([&changed] (int index) { changed.push_back (index); });

    auto& bank = center.getEditBank();
    bank.getSample (1).setName ("source");
    bank.getSample (1).resize (1, 10, 48000.0, false);
    // The copy takes the upper-cased name and shares the source's buffer id, marks the document
    // modified, calls the hook once with the target index and shows no box.
    ASSERT_TRUE (center.copySample (1, 2));
    EXPECT_EQ (bank.getSample (2).getName(), "SOURCE");
    EXPECT_EQ (bank.getSample (2).getBufferId(), bank.getSample (1).getBufferId());
    EXPECT_TRUE (center.isModified());
    EXPECT_EQ (changed, std::vector<int> { 2 });
    EXPECT_TRUE (boxes.getShown().empty());
    // Index 36 lies past the 36 samples, 0 to 35.
    EXPECT_FALSE (center.copySample (1, 36));

    // A copy that needs more memory than the bank has left is refused
    // before anything changes, as is any copy once the bank is over budget.
    center.clearModified();
    // 2 channels of 465 * 8192 frames take 465 * 32768 bytes, which leaves exactly one 32 KiB
    // block free, too little for another copy of sample 4.
    bank.getSample (4).resize (2, 465 * 32768 / 4, 48000.0, false);
    ASSERT_EQ (bank.getFreeSampleMemory(), 32768);
    bank.getSample (3).setName ("kept");
    EXPECT_FALSE (center.copySample (4, 3));
    fillOverBudget (bank);
    // Each refused copy shows a box, so these two refusals are the two entries checked below.
    EXPECT_FALSE (center.copySample (1, 3));
    EXPECT_EQ (bank.getSample (3).getName(), "KEPT");
    // Neither refusal renamed sample 3 or marked the document.
    EXPECT_FALSE (center.isModified());
    ASSERT_EQ (boxes.getShown().size(), 2u);
    EXPECT_EQ (boxes.getShown()[0].key, "Error_NoFreeMemoryToCopySample");

    // A pattern may take what is free and what the one it replaces used.
    bank.getPattern (0)->setSize (65535);
    const auto free = bank.getFreePatternMemory();
    // Pattern 15 is measured against the free memory plus its own current use, so 2048 bytes
    // beyond the free amount pass and 4096 do not.
    EXPECT_TRUE (center.checkPatternMemory (15, free + 2048));
    EXPECT_FALSE (center.checkPatternMemory (15, free + 4096));
    EXPECT_EQ (boxes.getShown().back().key, "Error_NoFreeMemoryToCopyPattern");
}

TEST_F (DataCenterTest, SwappingWorksOverBudgetAndCopiesNoSharedAudio)
{
    bool free = false;
    std::vector<bool> busyChanges;
    ScriptedMessageBoxes boxes (std::make_unique<TestBusyFlag> (free, busyChanges));
    ScopedMessageBoxes installed (boxes);
    DataCenter center (strings);
    auto& bank = center.getEditBank();
    // The bank is over budget from here on, yet the swap below still succeeds, unlike the copies
    // in the previous test.
    fillOverBudget (bank);

    // While the GUI is busy a failing check shows nothing.
    EXPECT_FALSE (center.checkSampleMemory (0, 0));
    EXPECT_TRUE (boxes.getShown().empty());

    bank.getSample (0).setName ("first");
    bank.getSample (1).setName ("second");
    // Sample 1 now shares sample 0's audio and buffer id, so the swap has shared audio in both
    // slots.
    bank.getSample (1).copyAudioFrom (bank.getSample (0));
    const int sharedId = bank.getSample (0).getBufferId();
    const float* audio0 = bank.getSample (0).getAudio().getReadPointer (0);
    const float* audio1 = bank.getSample (1).getAudio().getReadPointer (0);

    ASSERT_TRUE (center.swapSamples (0, 1));
    EXPECT_EQ (bank.getSample (0).getName(), "SECOND");
    EXPECT_EQ (bank.getSample (1).getName(), "FIRST");
    EXPECT_EQ (bank.getSample (0).getBufferId(), sharedId);
    // Each slot keeps its own audio memory, so no audio moved or was copied.
    EXPECT_EQ (bank.getSample (0).getAudio().getReadPointer (0), audio0);
    EXPECT_EQ (bank.getSample (1).getAudio().getReadPointer (0), audio1);
    EXPECT_TRUE (center.isModified());
}

TEST_F (DataCenterTest, TheEffectAccessorFollowsTheEditBanksTempo)
{
    DataCenter center (strings);
    auto& effect = center.getEditBank().getEffect();
    auto& accessor = center.getEffectAccessor();

    // Looks through effect types 0 to 21 for a slot named Length and tests only the first one
    // found.
    for (int type = 0; type < 22; ++type)
    {
        effect.setByte (EffectData::typeByte, type);
        for (int slot = 0; slot < EffectData::numSlots; ++slot)
        {
            if (accessor.getParameterName (effect, slot) != "Length")
                continue;
            center.getEditBank().setTempo (1200);
            const int atNormalTempo = accessor.getMaximum (effect, slot);
            center.getEditBank().setTempo (300);
            // A lower tempo gives the length a smaller maximum.
            EXPECT_LT (accessor.getMaximum (effect, slot), atNormalTempo);
            return;
        }
    }
    FAIL() << "no Looper length parameter";
}
