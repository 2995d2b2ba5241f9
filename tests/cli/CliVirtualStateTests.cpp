/*
 * Tests the state file of the emulated device. A command-line run loads the device's memory from
 * the file, or from a fresh device when there is none, and writes it back. A damaged file fails
 * the command and is left as it was. A served device, on POSIX, writes its memory when terminated
 * or sent SIGUSR1 and keeps serving afterwards. Results are checked by reading the file back
 * through the tool's info command.
 */
#include "TestSupport.h"
#include "cli/CliRunner.h"
#include "cli/ServedDevice.h"

#include "device/virtual/VirtualPlovaraState.h"

#include <gtest/gtest.h>

#ifndef _WIN32
 #include <csignal>
 #include <spawn.h>
 #include <sys/wait.h>
#endif

#ifndef _WIN32
// POSIX requires this declaration to pass the test's environment to posix_spawn.
extern char** environ;
#endif

using namespace TestSupport;

namespace
{
// Writes the state of an emulated device whose bank C is called name.
void writeStateWithBankC (const juce::File& file, const juce::String& name)
{
    ScopedBufferIds bufferIds;
    ScopedUserFolders folders;
    VirtualPlovara device;
    // Index 2 is bank C, the bank the tests then read back as banks[2].
    auto bank = device.getBank (2);
    // The name is padded with spaces to 8 bytes and copied over the first 8 bytes of the
    // parameters, so "KEPT" is stored as "KEPT    "; only the first 8 characters of a longer name
    // fit.
    std::memcpy (bank.parameters.data(), name.paddedRight (' ', 8).toRawUTF8(), 8);
    device.setBank (2, bank);
    ASSERT_TRUE (VirtualPlovaraState::saveToFile (device, file));
}

juce::var describe (const juce::File& folder, const juce::String& fileName)
{
    // EXPECT rather than ASSERT, so a failed run is reported and its JSON is still returned.
    auto result = runCli ({ "info", fileName, "--json" }, folder);
    EXPECT_EQ (result.exitCode, 0) << result.err;
    return result.json();
}
}

TEST (CliVirtualState, IdentifyKeepsTheVirtualDevicesMemoryInTheStateFile)
{
    TemporaryFolder temp;
    const auto state = temp.folder.getChildFile ("S.plvr_all");

    // No state file exists yet, so the run starts from a fresh device and creates the file.
    auto result = runCli ({ "--device", "virtual", "--virtual-state", "S.plvr_all", "identify", "--json" }, temp.folder);
    ASSERT_EQ (result.exitCode, 0) << result.err;
    ASSERT_TRUE (state.existsAsFile());

    auto json = describe (temp.folder, "S.plvr_all");
    EXPECT_EQ (json["kind"].toString(), "allData");
    ASSERT_EQ (json["banks"].size(), 8);
    // A fresh device's bank C is named INITBANK.
    EXPECT_EQ (json["banks"][2]["name"].toString(), "INITBANK");

    // A second run starts from the file, and writes back what it read.
    writeStateWithBankC (state, "KEPT");
    // The options also work with = and after the command.
    result = runCli ({ "identify", "--device=virtual", "--virtual-state=S.plvr_all" }, temp.folder);
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ (describe (temp.folder, "S.plvr_all")["banks"][2]["name"].toString(), "KEPT");
}

TEST (CliVirtualState, ADamagedStateFileFailsTheCommandAndStays)
{
    TemporaryFolder temp;
    const auto state = temp.folder.getChildFile ("S.plvr_all");
    ASSERT_TRUE (state.replaceWithText ("not a backup"));

    auto result = runCli ({ "--json", "--device", "virtual", "--virtual-state", "S.plvr_all", "identify" }, temp.folder);
    EXPECT_EQ (result.exitCode, 1);
    // The JSON error gives the text key, not the text.
    EXPECT_EQ (result.json()["error"].toString(), "Error_FileUnsupportedChunk");
    EXPECT_EQ (state.loadFileAsString(), "not a backup");

    // A state file with a non-virtual device, and a state option with no value, are usage errors.
    EXPECT_EQ (runCli ({ "--device", "usb", "--virtual-state", "S.plvr_all", "identify" }, temp.folder).exitCode, 2);
    EXPECT_EQ (runCli ({ "--device", "virtual", "identify", "--virtual-state" }, temp.folder).exitCode, 2);
}

#ifndef _WIN32 // POSIX signals
TEST (CliVirtualState, TheServedDeviceStartsFromItsStateAndWritesItWhenTerminated)
{
    TemporaryFolder temp;
    const auto socket = temp.folder.getChildFile ("device.sock");
    const auto state = temp.folder.getChildFile ("served.plvr_all");
    writeStateWithBankC (state, "SERVED");

    const juce::String socketPath = socket.getFullPathName();
    const juce::String statePath = state.getFullPathName();
    // The argument list must end with a null pointer; the path strings stay alive until
    // posix_spawn returns.
    const char* arguments[] = { PLOVARA_CLI_PATH, "virtual-device", "--socket", socketPath.toRawUTF8(),
                                "--state", statePath.toRawUTF8(), nullptr };
    pid_t pid = 0;
    ASSERT_EQ (posix_spawn (&pid, PLOVARA_CLI_PATH, nullptr, nullptr, const_cast<char**> (arguments), environ), 0);

    // The state is read before the socket opens; what is written at the end
    // comes from the device alone.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return socket.exists(); }, 10000));
    // Deleting the file once the socket exists means any file found later must have been written
    // from the served device's memory.
    ASSERT_TRUE (state.deleteFile());

    // SIGTERM must end the server cleanly with exit status 0.
    kill (pid, SIGTERM);
    int status = 0;
    ASSERT_EQ (waitpid (pid, &status, 0), pid);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);

    ASSERT_TRUE (state.existsAsFile()) << "written again when terminated";
    EXPECT_EQ (describe (temp.folder, "served.plvr_all")["banks"][2]["name"].toString(), "SERVED");
}
#endif

#ifndef _WIN32 // POSIX signals
TEST (CliVirtualState, TheServedDemoDeviceWritesItsMemoryOnSigusr1AndGoesOnServing)
{
    TemporaryFolder temp;
    const auto state = temp.folder.getChildFile ("demo.plvr_all");
    ServedDevice device (temp.folder, { "--state", state.getFullPathName(), "--demo" });

    // The demo device holds bank data of its own, HOUSE with a KICK sample, which the saved file
    // must show.
    device.askToSaveState();
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return state.existsAsFile(); }, 10000));
    const auto json = describe (temp.folder, "demo.plvr_all");
    EXPECT_EQ (json["banks"][0]["name"].toString(), "HOUSE");
    EXPECT_EQ (json["banks"][0]["sampleNames"][0].toString(), "KICK");

    // The server still answers after saving.
    auto identify = runCli ({ "--device", device.deviceOption(), "identify" }, temp.folder);
    EXPECT_EQ (identify.exitCode, 0) << identify.err;
}
#endif
