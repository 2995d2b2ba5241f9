#include "TestSupport.h"
#include "cli/CliRunner.h"
#include "library/LibraryTestCollection.h"

#include <gtest/gtest.h>

namespace
{
// The tool over the small collection, with an index of the test's own in a
// settings folder of the test.
struct CliLibraryTest : ::testing::Test
{
    LibraryTestCollection collection;
    juce::File settings = collection.temp.folder.getChildFile ("settings");
    TestSupport::ScopedEnvironmentVariable settingsFolder { "PLOVARA_SETTINGS_FOLDER",
                                                            settings.getFullPathName().toRawUTF8() };

    CliResult run (const juce::StringArray& arguments)
    {
        return runCli (arguments, collection.folder);
    }

    // A file of the collection, then the place inside it (":KEY", ":B:KEY",
    // ":P4").
    juce::String place (const juce::String& relative) const
    {
        return collection.folder.getChildFile (relative.upToFirstOccurrenceOf (":", false, false)).getFullPathName()
             + relative.fromFirstOccurrenceOf (":", true, false);
    }

    // The places, one a line.
    juce::String places (std::initializer_list<const char*> relative) const
    {
        juce::StringArray lines;
        for (auto* r : relative)
            lines.add (place (r));
        return lines.joinIntoString ("\n");
    }

    static juce::String placesOf (const juce::var& items)
    {
        juce::StringArray lines;
        for (auto& item : *items.getArray())
            lines.add (item["place"].toString());
        return lines.joinIntoString ("\n");
    }
};
}

TEST_F (CliLibraryTest, AddScanSearchDuplicatesAndWhereOverAFolder)
{
    collection.folder.getChildFile ("broken.plvr_bank").replaceWithText ("not a bank");

    const auto added = run ({ "library", "add", ".", "--json" });
    ASSERT_EQ (added.exitCode, 0) << added.err;
    EXPECT_EQ (added.json()["folder"].toString(), collection.folder.getFullPathName());
    EXPECT_TRUE (settings.getChildFile ("Library.sqlite").existsAsFile());
    EXPECT_FALSE ((bool) run ({ "library", "add", ".", "--json" }).json()["changed"]);

    // The damaged bank file is listed as such; the scan goes on.
    const auto scan = run ({ "library", "scan", "--json" });
    ASSERT_EQ (scan.exitCode, 0) << scan.err;
    EXPECT_EQ ((int) scan.json()["read"], 4);
    ASSERT_EQ (scan.json()["damaged"].size(), 1);
    EXPECT_EQ (scan.json()["damaged"][0]["path"].toString(), place ("broken.plvr_bank"));
    EXPECT_EQ ((int) run ({ "library", "scan", "--json" }).json()["unchanged"], 4);

    // Names containing the text in any case, those starting with it first;
    // by name in any case, then by place.
    const auto search = run ({ "library", "search", "s", "--json" });
    ASSERT_EQ (search.exitCode, 0) << search.err;
    EXPECT_EQ (placesOf (search.json()["items"]), places ({ "kits/drums.plvr_bank:D3", "snare.wav", "backup.plvr_all:B:F3",
                                                            "backup.plvr_all:B", "kits/drums.plvr_bank" }));
    const auto snare = run ({ "library", "search", "sn", "--kind", "audio", "--json" }).json()["items"];
    EXPECT_EQ (placesOf (snare), place ("snare.wav"));
    EXPECT_EQ (snare[0]["fingerprint"].toString().length(), 32);
    const auto pattern = run ({ "library", "search", "groove", "--kind", "pattern", "--json" }).json()["items"];
    EXPECT_EQ (placesOf (pattern), place ("kits/drums.plvr_bank:P4"));

    // The snare stands in three places: one group, by place.
    const auto duplicates = run ({ "library", "duplicates", "--json" });
    ASSERT_EQ (duplicates.exitCode, 0) << duplicates.err;
    ASSERT_EQ (duplicates.json()["groups"].size(), 1);
    const auto snarePlaces = places ({ "backup.plvr_all:B:F3", "kits/drums.plvr_bank:D3", "snare.wav" });
    EXPECT_EQ (placesOf (duplicates.json()["groups"][0]), snarePlaces);

    // Where a sample of a bank file is used, and the kick only where it is.
    const auto where = run ({ "library", "where", "kits/drums.plvr_bank:D3", "kits/drums.plvr_bank:C3" });
    ASSERT_EQ (where.exitCode, 0) << where.err;
    EXPECT_TRUE (where.out.startsWith ("kits/drums.plvr_bank:D3: 3 places\n"));
    EXPECT_TRUE (where.out.contains ("  " + place ("snare.wav") + "\n"));
    EXPECT_TRUE (where.out.contains ("  " + place ("backup.plvr_all:B:F3") + "\n"));
    EXPECT_TRUE (where.out.contains ("kits/drums.plvr_bank:C3: 1 places\n"));

    // An empty key holds no sample (a failure); a key that is none is a usage error.
    EXPECT_EQ (run ({ "library", "where", "kits/drums.plvr_bank:E3" }).exitCode, 1);
    EXPECT_EQ (run ({ "library", "where", "kits/drums.plvr_bank:X9" }).exitCode, 2);
    EXPECT_EQ (run ({ "library", "search", "sn", "--kind", "drum" }).exitCode, 2);

    // Removed, the folder takes its files out of the index.
    EXPECT_EQ (run ({ "library", "remove", "." }).exitCode, 0);
    EXPECT_EQ (run ({ "library", "search", "sn", "--json" }).json()["items"].size(), 0);
}
