// The command-line tool over the simulated bus, as a child process that
// sees the bus through the preload and UMOCKDEV_DIR it inherits.
#include "UsbTestSupport.h"

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using namespace UsbTestSupport;

namespace
{
// The parent's environment, copied below so the child inherits every variable but TMPDIR.
extern "C" char** environ;

struct ToolRun
{
    int exitCode = -1;
    std::string output;
};

// Runs the tool with its output on a terminal, so that the progress bar
// shows; as the user nobody when asked (the test runs as root then), and
// interrupted by SIGINT once the output holds the text given.
ToolRun runTool (const juce::StringArray& arguments, const juce::File& temporaryFolder, bool asNobody = false,
                 const std::string& interruptOn = {})
{
    // The tool is always pointed at the USB device; the test's arguments follow.
    std::vector<std::string> argumentStrings { PLOVARA_CLI_PATH, "--device", "usb" };
    for (auto& argument : arguments)
        argumentStrings.push_back (argument.toStdString());

    // TMPDIR is replaced with the test's temporary folder, so any swap files the tool leaves land
    // where holdsSwapFiles looks. Every other variable passes through unchanged.
    std::vector<std::string> environmentStrings { "TMPDIR=" + temporaryFolder.getFullPathName().toStdString() };
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "TMPDIR=", 7) != 0)
            environmentStrings.emplace_back (*e);

    // These point into the strings above. The strings stay alive until execve, because the child
    // gets a copy of the parent's memory.
    std::vector<char*> argv, envp;
    for (auto& a : argumentStrings) argv.push_back (a.data());
    for (auto& e : environmentStrings) envp.push_back (e.data());
    argv.push_back (nullptr);
    envp.push_back (nullptr);

    int terminal = -1;
    // The child gets a pseudo-terminal as its terminal, so it believes it writes to one. The
    // parent reads everything it prints from `terminal`.
    const pid_t pid = forkpty (&terminal, nullptr, nullptr, nullptr);

    if (pid == 0)
    {
        // The group is set before the user, because once the user id is dropped, changing the
        // group is no longer allowed. The two exit codes tell a failed switch from a failed exec.
        if (asNobody && (setgid (65534) != 0 || setuid (65534) != 0))
            _exit (126);
        execve (argv[0], argv.data(), envp.data());
        _exit (127);
    }

    ToolRun run;
    bool interrupted = false;
    char buffer[4096];

    // Reading stops when read returns 0 or -1. That happens once the child and its descendants
    // have closed their side of the terminal.
    for (ssize_t got; (got = read (terminal, buffer, sizeof (buffer))) > 0;)
    {
        run.output.append (buffer, (size_t) got);

        // SIGINT is sent only once. If kill fails, `interrupted` stays false and the next chunk
        // tries again.
        if (! interruptOn.empty() && ! interrupted && run.output.find (interruptOn) != std::string::npos)
            interrupted = kill (pid, SIGINT) == 0;
    }

    int status = 0;
    waitpid (pid, &status, 0);
    close (terminal);
    // A child killed by a signal reports 128 plus the signal number, as shells do.
    run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return run;
}

bool holdsSwapFiles (const juce::File& folder)
{
    // Searches the folder and its subfolders for any leftover swap file.
    return ! folder.findChildFiles (juce::File::findFiles, true, "tempBank_*").isEmpty();
}

struct UsbTool : UsbFixture
{
    TestSupport::TemporaryFolder temporary;
    juce::File backup = temporary.folder.getChildFile ("backup.plvr_all");
};
}

TEST_F (UsbTool, BacksUpAndRestoresIntoASecondDeviceWithItsProgressBar)
{
    plug();
    // Puts 100000 bytes of PCM into sample 2 of bank 1, so the backup is long enough to draw the
    // progress bar.
    putSample (1, 2, 100000);

    const auto received = runTool ({ "receive-all", backup.getFullPathName() }, temporary.folder);
    ASSERT_EQ (received.exitCode, 0) << received.output;
    EXPECT_NE (received.output.find ("[#"), std::string::npos) << "the progress bar";
    EXPECT_NE (received.output.find ("100%"), std::string::npos);

    bus.unplug (*emulation);
    auto second = std::make_shared<VirtualPlovara>();
    // Option order is highSpeed, zeroLengthPackets, vendorSpecific, so the restore runs over a
    // different kind of bus than the backup.
    auto secondEmulation = bus.plug (second, { true, true, true });

    const auto restored = runTool ({ "write-all", backup.getFullPathName() }, temporary.folder);
    ASSERT_EQ (restored.exitCode, 0) << restored.output;
    EXPECT_TRUE (second->hasSameStateAs (*device));
    EXPECT_EQ (secondEmulation->getKernelDriver (1), UsbPlovaraEmulation::soundDriver) << "given back at the end";
}

TEST_F (UsbTool, CtrlCEndsTheBackupWithNoFileAndTheDeviceOutOfDumpMode)
{
    plug();
    // Eight banks of 2000000 bytes each keep the backup running long enough to interrupt it when
    // the output shows "bank B".
    for (int b = 0; b < 8; ++b)
        putSample (b, 0, 2000000);

    const auto run = runTool ({ "receive-all", backup.getFullPathName() }, temporary.folder, false, "bank B");
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_FALSE (backup.exists());
    EXPECT_FALSE (device->isInDumpMode());
    EXPECT_FALSE (holdsSwapFiles (temporary.folder));
}

TEST_F (UsbTool, APulledCableEndsTheBackupQuicklyWithNoFileLeft)
{
    plug();
    putSample (2, 0, 500000);
    // The device pulls itself after 400000 bytes, partway through the 500000-byte sample.
    setFaults ([] (auto& f) { f.unplugAfterBytes = 400000; });

    const auto start = juce::Time::getMillisecondCounter();
    const auto run = runTool ({ "receive-all", backup.getFullPathName() }, temporary.folder);
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_NE (run.output.find ("The Plovara was disconnected."), std::string::npos) << run.output;
    // Must end well before the reply time-out, within 4000 ms.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 4000u) << "not the time-out";
    EXPECT_FALSE (backup.exists());
    EXPECT_FALSE (holdsSwapFiles (temporary.folder));
}

TEST_F (UsbTool, ANodeThisUserMayNotOpenIsReportedAsSuch)
{
    plug();
    const bool root = getuid() == 0;

    if (root)
    {
        // As root, the tool runs under another user id, so the bus and the temporary folder are
        // opened to others. Mode 0600 then leaves the node readable only by its owner. Without
        // root, mode 0 denies the current user.
        bus.shareWithOtherUsers();
        temporary.folder.setExecutePermission (true);
        chmod (temporary.folder.getFullPathName().toRawUTF8(), 0777);
    }

    bus.setNodeMode (*emulation, root ? 0600 : 0);
    const auto run = runTool ({ "identify" }, temporary.folder, root);
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_NE (run.output.find ("No permission to open the Plovara."), std::string::npos) << run.output;
}
