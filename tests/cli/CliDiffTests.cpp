/*
 * Checks the diff command on bank files, a full backup and the live virtual device. The fixture
 * writes a distinct device state into a temporary folder. withDevice prefixes each command with
 * the virtual device loaded from that state, and run executes the tool in that folder. Tests first
 * receive banks into files, so every comparison has known inputs; exit status 0 means equal, 1
 * different and 2 an error. The last test uses ServedDevice to check that write-bank --verify
 * names a difference the device introduces.
 */
#include "device/sessions/BankTransferTestSupport.h"

#include "cli/CliRunner.h"
#include "cli/ServedDevice.h"

using namespace BankTransferTestSupport;

namespace
{
// Fixture whose constructor writes the starting virtual-device state before any test body runs, so
// every command in a test starts from the same device memory.
struct CliDiff : ::testing::Test
{
    CliDiff()
    {
        writeDistinctDeviceState (temp.folder.getChildFile ("device.plvr_all"));
    }

    CliResult run (const juce::StringArray& arguments)
    {
        return runCli (arguments, temp.folder);
    }

    CliResult withDevice (const juce::StringArray& arguments)
    {
        // The state file is named relative to the temporary folder and shared by every call in a
        // test, so a write-bank in one call is seen by a later diff, as FilesWithTheDevice relies
        // on.
        juce::StringArray all { "--device", "virtual", "--virtual-state", "device.plvr_all" };
        all.addArray (arguments);
        return run (all);
    }

    TestSupport::TemporaryFolder temp;
};
}

TEST_F (CliDiff, FilesExitZeroWhenEqualOneWhenDifferentTwoOnAnError)
{
    ASSERT_EQ (withDevice ({ "receive-bank", "C", "C.plvr_bank" }).exitCode, 0);
    ASSERT_EQ (withDevice ({ "receive-bank", "D", "D.plvr_bank" }).exitCode, 0);
    // This sample file exists only so the diff at the end of the test has a file of the wrong kind
    // to compare with a bank.
    ASSERT_EQ (run ({ "extract", "C.plvr_bank", "--sample", "C3", "kick.plvr_sample" }).exitCode, 0);

    auto result = run ({ "diff", "C.plvr_bank", "C.plvr_bank" });
    EXPECT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ (result.out, "No differences.\n");

    // One line per difference, under its item.
    result = run ({ "diff", "C.plvr_bank", "D.plvr_bank" });
    EXPECT_EQ (result.exitCode, 1) << result.err;
    EXPECT_TRUE (result.out.startsWith ("Bank parameters\n"
                                        "  Name: BANK12 -> BANK13\n"
                                        "  Tempo: 101.2 -> 101.3\n"
                                        "Sample C3 S12\n"
                                        "  Name: S12 -> S13\n")) << result.out;

    // In JSON each difference names its item and parameter and carries raw values and text. Tempo
    // 1012 and 1013 print as 101.2 and 101.3. Index 1 is the tempo because the name difference
    // comes first, as in the text output.
    result = run ({ "diff", "C.plvr_bank", "D.plvr_bank", "--json" });
    EXPECT_EQ (result.exitCode, 1);
    const auto json = result.json();
    EXPECT_FALSE ((bool) json["equal"]);
    const auto tempo = json["differences"][1];
    EXPECT_EQ (tempo["item"].toString(), "bankParameters");
    EXPECT_EQ (tempo["parameter"].toString(), "tempo");
    EXPECT_EQ ((int) tempo["valueA"], 1012);
    EXPECT_EQ ((int) tempo["valueB"], 1013);
    EXPECT_EQ (tempo["textB"].toString(), "101.3");
    EXPECT_EQ (tempo["text"].toString(), "Tempo: 101.2 -> 101.3");

    // A missing file and a pair of different kinds (bank against sample) are both errors with
    // status 2; the mismatch reports its JSON error as usage.
    EXPECT_EQ (run ({ "diff", "C.plvr_bank", "missing.plvr_bank" }).exitCode, 2);
    result = run ({ "diff", "C.plvr_bank", "kick.plvr_sample", "--json" });
    EXPECT_EQ (result.exitCode, 2);
    EXPECT_EQ (result.json()["error"].toString(), "usage");
}

// The device is only read: its banks and its whole memory compare with
// the files received from it.
TEST_F (CliDiff, FilesWithTheDevice)
{
    ASSERT_EQ (withDevice ({ "receive-all", "backup.plvr_all" }).exitCode, 0);
    ASSERT_EQ (withDevice ({ "receive-bank", "E", "E.plvr_bank" }).exitCode, 0);

    // device:all compares with the device's whole memory and device:e with bank E; the bank letter
    // is accepted in lower case.
    auto result = withDevice ({ "diff", "backup.plvr_all", "device:all" });
    EXPECT_EQ (result.exitCode, 0) << result.err << result.out;
    EXPECT_EQ (withDevice ({ "diff", "E.plvr_bank", "device:e" }).exitCode, 0);

    // Bank E written into bank A: the backup differs in bank A only.
    ASSERT_EQ (withDevice ({ "write-bank", "E.plvr_bank", "A" }).exitCode, 0);
    // Every difference must name bank A, which shows the write changed no other bank.
    result = withDevice ({ "diff", "backup.plvr_all", "device:all", "--json" });
    EXPECT_EQ (result.exitCode, 1) << result.err;
    const auto differences = result.json()["differences"];
    ASSERT_GT (differences.size(), 0);
    for (int i = 0; i < differences.size(); ++i)
        EXPECT_EQ (differences[i]["bank"].toString(), "A");

    // Bank A is the device's current bank.
    EXPECT_EQ (withDevice ({ "diff", "E.plvr_bank", "device" }).exitCode, 0);

    // Q is not a bank letter, so this is a usage error (status 2).
    EXPECT_EQ (withDevice ({ "diff", "E.plvr_bank", "device:Q" }).exitCode, 2);
}

// A device that keeps one byte of what it stores wrong: the write went
// through, the verification finds the difference and names it.
TEST_F (CliDiff, VerifyCatchesADeviceThatStoresOneByteWrongly)
{
    ASSERT_EQ (withDevice ({ "receive-bank", "C", "C.plvr_bank" }).exitCode, 0);
    ASSERT_EQ (run ({ "extract", "C.plvr_bank", "--sample", "C3", "s.plvr_sample" }).exitCode, 0);

    {
        // The healthy device lives only in this block, so it is torn down before the corrupting
        // one is served from the same folder.
        ServedDevice healthy (temp.folder);
        auto result = run ({ "--device", healthy.deviceOption(), "write-bank", "C.plvr_bank", "B", "--verify", "--json" });
        EXPECT_EQ (result.exitCode, 0) << result.out << result.err;
        EXPECT_TRUE ((bool) result.json()["verified"]);
    }

    // With --corrupt-stored-byte, the served device stores one byte wrongly. The verify step reads
    // the bank back and reports one difference: the name BANK12 comes back as CANK12. The message
    // names the bank and the item.
    ServedDevice corrupting (temp.folder, { "--corrupt-stored-byte" });
    auto result = run ({ "--device", corrupting.deviceOption(), "write-bank", "C.plvr_bank", "B", "--verify", "--json" });
    EXPECT_EQ (result.exitCode, 1);
    auto json = result.json();
    EXPECT_EQ (json["error"].toString(), "Error_VerifyFoundDifferences");
    EXPECT_EQ (json["message"].toString(),
               "The Plovara does not hold what was written. It differs at: Bank B, Bank parameters");
    ASSERT_EQ (json["differences"].size(), 1);
    EXPECT_EQ (json["differences"][0]["textA"].toString(), "BANK12");
    EXPECT_EQ (json["differences"][0]["textB"].toString(), "CANK12");

    // The fault fires once; the next write of audio is stored right.
    result = run ({ "--device", corrupting.deviceOption(), "write-sample", "s.plvr_sample", "D3", "--verify" });
    EXPECT_EQ (result.exitCode, 0) << result.err;
}
