/*
 * Tests the tool's bank-level transfers: whole backups, single banks and pattern sets, received
 * from a device and written back to one. A device is either the emulated one, chosen with --device
 * virtual and a state file, or a ServedDevice reached through its deviceOption. The state file
 * keeps the device's memory between runs, so a write in one run shows in the next run's receive.
 * Usage errors must exit with 2. Failures must exit with 1, write no output and leave the device's
 * memory as it was.
 */
#include "device/sessions/BankTransferTestSupport.h"

#include "cli/CliRunner.h"
#include "cli/ServedDevice.h"

#ifndef _WIN32
 #include <csignal>
 #include <spawn.h>
 #include <sys/wait.h>
#endif

#ifndef _WIN32
// posix_spawn gets this environment so that the spawned tool sees the same variables as the test.
extern char** environ;
#endif

using namespace BankTransferTestSupport;

namespace
{
// Loads a whole file so that two files can be compared byte for byte.
juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
}

// A source state is received as a backup, written into a served device that saves to
// restored.plvr_all, and then received again from that file. The second backup must match the
// first byte for byte.
TEST (CliBankTransfers, ABackupOfOneDeviceRestoresIntoAnotherByteForByte)
{
    TestSupport::TemporaryFolder temp;
    writeDistinctDeviceState (temp.folder.getChildFile ("source.plvr_all"));

    auto result = runCli ({ "--device", "virtual", "--virtual-state", "source.plvr_all", "receive-all", "backup.plvr_all", "--json" },
                          temp.folder);
    ASSERT_EQ (result.exitCode, 0) << result.err;
    auto json = result.json();
    EXPECT_TRUE ((bool) json["ok"]);
    ASSERT_EQ (json["banks"].size(), 8);
    // Bank index 3 carries the name that writeDistinctDeviceState gave it, so the banks arrive in
    // order.
    EXPECT_EQ (json["banks"][3]["name"].toString(), "BANK13");

    {
        // The served device's life ends with this block, before the next run reads
        // restored.plvr_all through the virtual device.
        ServedDevice served (temp.folder, { "--state", temp.folder.getChildFile ("restored.plvr_all").getFullPathName() });
        result = runCli ({ "--device", served.deviceOption(), "write-all", "backup.plvr_all" }, temp.folder);
        ASSERT_EQ (result.exitCode, 0) << result.err;
    }

    result = runCli ({ "--device", "virtual", "--virtual-state", "restored.plvr_all", "receive-all", "again.plvr_all" }, temp.folder);
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto backup = contentsOf (temp.folder.getChildFile ("backup.plvr_all"));
    // The backup must be larger than 8 × 2420 = 19360 bytes.
    EXPECT_GT (backup.getSize(), 8u * 2420u);
    EXPECT_TRUE (backup == contentsOf (temp.folder.getChildFile ("again.plvr_all")));
}

// A lowercase bank letter is accepted and reported as "C".
TEST (CliBankTransfers, OneBankAndThePatternsGoBothWays)
{
    TestSupport::TemporaryFolder temp;
    writeDistinctDeviceState (temp.folder.getChildFile ("device.plvr_all"));
    const juce::StringArray device { "--device", "virtual", "--virtual-state", "device.plvr_all" };
    // The same device options come first in every run, so the runs share one state file.
    auto withDevice = [&] (const juce::StringArray& arguments)
    {
        auto all = device;
        all.addArray (arguments);
        return runCli (all, temp.folder);
    };

    auto result = withDevice ({ "receive-bank", "c", "C.plvr_bank", "--json" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ (result.json()["bank"].toString(), "C");
    EXPECT_EQ (result.json()["name"].toString(), "BANK12");

    // Bank C's file is written into whichever bank is current.
    result = withDevice ({ "write-bank", "C.plvr_bank", "current" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    // The device's current bank (A) is bank C now, patterns and all.
    result = withDevice ({ "receive-bank", "current", "A.plvr_bank" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_TRUE (contentsOf (temp.folder.getChildFile ("A.plvr_bank")) == contentsOf (temp.folder.getChildFile ("C.plvr_bank")));

    result = withDevice ({ "receive-patterns", "P.plvr_seq", "--json" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    // The patterns arrive as 16 entries, and the sixth is named P12_5.
    ASSERT_EQ (result.json()["patterns"].size(), 16);
    EXPECT_EQ (result.json()["patterns"][5]["name"].toString(), "P12_5");

    result = withDevice ({ "write-patterns", "P.plvr_seq" });
    EXPECT_EQ (result.exitCode, 0) << result.err;
}

TEST (CliBankTransfers, UsageErrorsAndFailuresLeaveNoOutput)
{
    TestSupport::TemporaryFolder temp;

    // Each of these commands has a wrong bank letter or a wrong number of arguments, and each
    // exits with 2.
    EXPECT_EQ (runCli ({ "--device", "virtual", "receive-bank", "I", "X.plvr_bank" }, temp.folder).exitCode, 2);
    EXPECT_EQ (runCli ({ "--device", "virtual", "receive-bank", "X.plvr_bank" }, temp.folder).exitCode, 2);
    EXPECT_EQ (runCli ({ "--device", "virtual", "write-bank", "X.plvr_bank" }, temp.folder).exitCode, 2);
    EXPECT_EQ (runCli ({ "--device", "virtual", "receive-all" }, temp.folder).exitCode, 2);
    EXPECT_EQ (runCli ({ "--device", "virtual", "write-patterns", "a", "b" }, temp.folder).exitCode, 2);

    // A socket path with no device behind it fails as device-not-found, and no output file is
    // created.
    auto result = runCli ({ "--device", "socket:nobody.sock", "receive-all", "out.plvr_all", "--json" }, temp.folder);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (result.json()["error"].toString(), "Error_UsbDeviceNotFound");
    EXPECT_FALSE (temp.folder.getChildFile ("out.plvr_all").exists());

    result = runCli ({ "--device", "virtual", "write-all", "missing.plvr_all", "--json" }, temp.folder);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (result.json()["error"].toString(), "Error_FileTargetFileNotExist");
}

#ifndef _WIN32 // POSIX signals
// Each signal interrupts a receive-all that is still running against a slowed device. The tool
// must exit normally with status 1 and leave no output file.
TEST (CliBankTransfers, CtrlCOrAnEndRequestCancelsAReceiveWhichThenWritesNothing)
{
    TestSupport::TemporaryFolder temp;
    writeDistinctDeviceState (temp.folder.getChildFile ("device.plvr_all"));
    // Slow replies: a receive of all banks would take half a minute.
    ServedDevice served (temp.folder, { "--state", temp.folder.getChildFile ("device.plvr_all").getFullPathName(), "--reply-delay", "20" });

    const auto output = temp.folder.getChildFile ("out.plvr_all");
    const juce::String device = served.deviceOption();
    const juce::String outputPath = output.getFullPathName();
    // The argument list ends with nullptr, as posix_spawn requires.
    const char* arguments[] = { PLOVARA_CLI_PATH, "--device", device.toRawUTF8(), "receive-all", outputPath.toRawUTF8(), nullptr };

    for (int signal : { SIGINT, SIGTERM, SIGHUP })
    {
        pid_t pid = 0;
        // The tool is spawned directly, not through runCli, so that the test has its pid to
        // signal.
        ASSERT_EQ (posix_spawn (&pid, PLOVARA_CLI_PATH, nullptr, nullptr, const_cast<char**> (arguments), environ), 0);

        // Interrupted while the transfer runs.
        juce::Thread::sleep (500);
        kill (pid, signal);
        int status = 0;
        ASSERT_EQ (waitpid (pid, &status, 0), pid);

        // WIFEXITED shows that the tool handled the signal and exited, rather than being killed by
        // it.
        ASSERT_TRUE (WIFEXITED (status)) << "signal " << signal;
        EXPECT_EQ (WEXITSTATUS (status), 1) << "signal " << signal;
        EXPECT_FALSE (output.exists()) << "signal " << signal;
    }
}
#endif

// Write-all is given five cut-down copies of a real backup. Each must be refused with
// Error_FileFailedToReadDataSetHeader, and a later receive-all must still match the backup
// exactly.
TEST (CliBankTransfers, ABackupCutShortIsRefusedAndTheDeviceKeepsItsMemory)
{
    TestSupport::TemporaryFolder temp;
    writeDistinctDeviceState (temp.folder.getChildFile ("device.plvr_all"));
    ServedDevice served (temp.folder, { "--state", temp.folder.getChildFile ("device.plvr_all").getFullPathName() });

    ASSERT_EQ (runCli ({ "--device", served.deviceOption(), "receive-all", "backup.plvr_all" }, temp.folder).exitCode, 0);
    const auto backup = contentsOf (temp.folder.getChildFile ("backup.plvr_all"));
    // A backup over 4000 bytes keeps the five cut lengths in rising order, because half of it is
    // more than 2000.
    ASSERT_GT (backup.getSize(), 4000u);

    // In the root header, in the first bank's header, in a sample, in the
    // global data at the end.
    for (size_t length : { (size_t) 20, (size_t) 100, (size_t) 2000, backup.getSize() / 2, backup.getSize() - 1 })
    {
        temp.folder.getChildFile ("cut.plvr_all").replaceWithData (backup.getData(), length);
        const auto result = runCli ({ "--json", "--device", served.deviceOption(), "write-all", "cut.plvr_all" }, temp.folder);
        EXPECT_EQ (result.exitCode, 1) << "cut at " << length;
        EXPECT_EQ (result.json()["error"].toString(), "Error_FileFailedToReadDataSetHeader") << "cut at " << length;
    }

    ASSERT_EQ (runCli ({ "--device", served.deviceOption(), "receive-all", "after.plvr_all" }, temp.folder).exitCode, 0);
    EXPECT_TRUE (contentsOf (temp.folder.getChildFile ("after.plvr_all")) == backup);
}
