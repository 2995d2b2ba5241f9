/*
 * Runs the command-line tool against devices and checks what it reports. The cases are the
 * built-in virtual device, named by option or by the PLOVARA_DEVICE environment variable; unknown
 * or incomplete device options; a socket nobody serves; and, on POSIX systems, a virtual device
 * served by a spawned tool process on a socket. Each check reads the tool's exit status and its
 * JSON or text output through runCli.
 */
#include "TestSupport.h"
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#ifndef _WIN32
 #include <csignal>
 #include <spawn.h>
 #include <sys/wait.h>
#endif

#ifndef _WIN32
// Passed to posix_spawn so the spawned tool inherits this process's environment.
extern char** environ;
#endif

TEST (DeviceConnection, IdentifiesTheVirtualPlovara)
{
    auto result = runCli ({ "--device", "virtual", "identify", "--json" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    auto json = result.json();
    EXPECT_EQ ((int) json["channel"], 0);
    EXPECT_EQ ((int) json["family"], 0x7f);
    EXPECT_EQ ((int) json["member"], 0);

    {
        // The variable exists only inside this block, so only this second run sees it; no --device
        // is given, so the device must come from the environment.
        TestSupport::ScopedEnvironmentVariable device ("PLOVARA_DEVICE", "virtual");
        result = runCli ({ "identify" });
    }
    EXPECT_EQ (result.exitCode, 0) << result.err;
    EXPECT_TRUE (result.out.contains ("family: 127"));
}

TEST (DeviceConnection, RefusesUnknownDevicesAndReportsMissingOnes)
{
    // Status 2 is a usage error: an unknown device kind, and a --device option with no value after
    // it.
    EXPECT_EQ (runCli ({ "--device", "floppy", "identify" }).exitCode, 2);
    EXPECT_EQ (runCli ({ "identify", "--device" }).exitCode, 2);

    TestSupport::TemporaryFolder temp;
    // The relative socket path resolves in the empty temporary folder, so nothing is there to
    // connect to; this is a failure at run time (status 1), not a usage error.
    auto result = runCli ({ "--device", "socket:nobody.sock", "identify", "--json" }, temp.folder);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (result.json()["error"].toString(), "Error_UsbDeviceNotFound");
}

#ifndef _WIN32 // POSIX signals
TEST (DeviceConnection, ServesAVirtualPlovaraOnASocketUntilTerminated)
{
    TestSupport::TemporaryFolder temp;
    const auto socket = temp.folder.getChildFile ("device.sock");
    const juce::String socketPath = socket.getFullPathName();

    const char* arguments[] = { PLOVARA_CLI_PATH, "virtual-device", "--socket", socketPath.toRawUTF8(), nullptr };
    pid_t pid = 0;
    ASSERT_EQ (posix_spawn (&pid, PLOVARA_CLI_PATH, nullptr, nullptr, const_cast<char**> (arguments), environ), 0);

    // Polls until the served socket file appears, so the client does not try to connect before the
    // server listens.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return socket.exists(); }, 10000));
    auto result = runCli ({ "--device", "socket:" + socketPath, "identify", "--json" });
    EXPECT_EQ (result.exitCode, 0) << result.err;
    EXPECT_EQ ((int) result.json()["family"], 0x7f);

    // SIGTERM is the expected way to stop the served device: it must exit with status 0 and remove
    // its socket file.
    kill (pid, SIGTERM);
    int status = 0;
    ASSERT_EQ (waitpid (pid, &status, 0), pid);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    EXPECT_FALSE (socket.exists());
}
#endif
