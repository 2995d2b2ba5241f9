/*
 * Checks the commands that move one item between a file and a device: a sample, the global data,
 * and a bank's effect, each sent with a write command and read back with a receive command. Most
 * tests run against the virtual device, whose memory is carried between runs in state.plvr_all, so
 * a write in one run is seen by the receive in the next. Other tests check usage errors, that a
 * failed receive leaves its output file alone, and that a device served on a socket by a spawned
 * tool works. They also check that SIGINT during a session ends the tool with a cancel error and
 * no output file; that test plays the device itself, with a thread that introduces itself on a
 * local socket and then never answers.
 */
#include "TestSupport.h"
#include "cli/CliRunner.h"

#include "data/BankData.h"
#include "data/DataFile.h"
#include "data/GlobalData.h"
#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"
#include "app/LocalSocket.h"
#include "device/transport/DeviceDescriptor.h"
#include "device/virtual/VirtualPlovara.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#ifndef _WIN32
 #include <csignal>
 #include <fcntl.h>
 #include <spawn.h>
 #include <sys/wait.h>
#endif

#ifndef _WIN32
extern char** environ;
#endif

namespace
{
struct CliItemTransfers : ::testing::Test
{
    TestSupport::TemporaryFolder temp;
    TestSupport::ScopedBufferIds bufferIds;

    // The emulated device keeps its memory in a state file between runs.
    CliResult runOnVirtualDevice (const juce::StringArray& arguments)
    {
        // --json is always added, so every result here parses as JSON; text output needs runCli
        // directly, as the effect test does.
        juce::StringArray all { "--device", "virtual", "--virtual-state", "state.plvr_all", "--json" };
        all.addArray (arguments);
        return runCli (all, temp.folder);
    }

    juce::File file (const juce::String& name) const { return temp.folder.getChildFile (name); }

    // Three mono frames 0x1234, -2 and 0x7fff, named as given.
    void writeSampleFile (const juce::String& name, const juce::String& sampleName)
    {
        SampleData sample;
        const uint8_t header[] = { 6, 0, 0, 0, 0xb0, 0x04, 0x00, 0xff };
        const uint8_t pcm[] = { 0x12, 0x34, 0xff, 0xfe, 0x7f, 0xff };
        // The sample is built from a device-format header and big-endian 16-bit PCM: bytes 12 34
        // give 0x1234, ff fe give -2, and 7f ff give 0x7fff.
        SampleDeviceImage::decodeHeaderAndPcm (sample, header, pcm, sizeof (pcm), true);
        sample.setName (sampleName);
        ASSERT_TRUE (DataFile::write (sample, file (name)));
    }

    SampleData readSampleFile (const juce::String& name) const
    {
        SampleData sample;
        juce::FileInputStream stream (file (name));
        // The read result is not checked; the tests below catch a bad file through the values they
        // compare.
        sample.readFrom (stream);
        return sample;
    }
};
}

TEST_F (CliItemTransfers, ASampleGoesToTheDeviceAndComesBack)
{
    writeSampleFile ("in.plvr_sample", "KICK");

    auto written = runOnVirtualDevice ({ "write-sample", "in.plvr_sample", "D3" });
    ASSERT_EQ (written.exitCode, 0) << written.err;
    EXPECT_TRUE ((bool) written.json()["ok"]);
    // D3 is index 2, and three 16-bit frames take 6 PCM bytes.
    EXPECT_EQ ((int) written.json()["index"], 2);
    EXPECT_EQ ((int) written.json()["pcmBytes"], 6);

    // The sample is received by index here and by key (D3) further down.
    auto received = runOnVirtualDevice ({ "receive-sample", "2", "out.plvr_sample" });
    ASSERT_EQ (received.exitCode, 0) << received.err;
    EXPECT_EQ (received.json()["key"].toString(), "D3");
    EXPECT_EQ (received.json()["sample"]["name"].toString(), "KICK");

    const auto sample = readSampleFile ("out.plvr_sample");
    ASSERT_EQ (sample.getNumFrames(), 3);
    // Frames convert to float by dividing by 32768, so 0x1234 (4660) reads back as 4660 / 32768.
    EXPECT_EQ (sample.getAudio().getSample (0, 0), (float) 0x1234 / 32768.0f);
    EXPECT_EQ (sample.getAudio().getSample (0, 1), -2.0f / 32768.0f);
    EXPECT_EQ (sample.getName(), "KICK");

    // Parameters only: the name changes, the audio stays.
    SampleData silent;
    silent.setName ("SNARE");
    ASSERT_TRUE (DataFile::write (silent, file ("renamed.plvr_sample")));
    // With --parameters-only, only the parameters are sent: the name SNARE reaches the device, but
    // the empty audio does not, so the three frames stay.
    ASSERT_EQ (runOnVirtualDevice ({ "write-sample", "renamed.plvr_sample", "d3", "--parameters-only" }).exitCode, 0);
    ASSERT_EQ (runOnVirtualDevice ({ "receive-sample", "D3", "again.plvr_sample" }).exitCode, 0);
    EXPECT_EQ (readSampleFile ("again.plvr_sample").getName(), "SNARE");
    EXPECT_EQ (readSampleFile ("again.plvr_sample").getNumFrames(), 3);
}

TEST_F (CliItemTransfers, ArgumentsThatNameNothingAreUsageErrors)
{
    writeSampleFile ("in.plvr_sample", "KICK");
    // All of these fail as usage errors (status 2): key C6 and index 36 are out of range,
    // write-sample lacks a target, receive-global lacks an output file, receive-effect gets an
    // extra argument, and floppy is not a device kind.
    EXPECT_EQ (runOnVirtualDevice ({ "receive-sample", "C6", "out.plvr_sample" }).exitCode, 2);
    EXPECT_EQ (runOnVirtualDevice ({ "receive-sample", "36", "out.plvr_sample" }).exitCode, 2);
    EXPECT_EQ (runOnVirtualDevice ({ "write-sample", "in.plvr_sample" }).exitCode, 2);
    EXPECT_EQ (runOnVirtualDevice ({ "receive-global" }).exitCode, 2);
    EXPECT_EQ (runOnVirtualDevice ({ "receive-effect", "extra" }).exitCode, 2);
    EXPECT_EQ (runCli ({ "--device", "floppy", "receive-effect" }, temp.folder).exitCode, 2);

    // A missing input file is a failure (status 1), not a usage error.
    auto missing = runOnVirtualDevice ({ "write-global", "nothing.plvr_glob" });
    EXPECT_EQ (missing.exitCode, 1);
    EXPECT_EQ (missing.json()["error"].toString(), "Error_FileTargetFileNotExist");
}

TEST_F (CliItemTransfers, GlobalDataRoundTripsAndProtectRefusesTheNextWrite)
{
    GlobalData global;
    global.setField (GlobalData::metronome, 4);
    // memoryProtect is set in the data being written, so the device turns on protection only after
    // this write succeeds.
    global.setField (GlobalData::memoryProtect, 1);
    ASSERT_TRUE (DataFile::write (global, file ("in.plvr_glob")));

    ASSERT_EQ (runOnVirtualDevice ({ "write-global", "in.plvr_glob" }).exitCode, 0);

    auto received = runOnVirtualDevice ({ "receive-global", "out.plvr_glob" });
    ASSERT_EQ (received.exitCode, 0) << received.err;
    EXPECT_EQ ((int) received.json()["global"]["fields"]["metronome"], 4);
    GlobalData back;
    juce::FileInputStream stream (file ("out.plvr_glob"));
    back.readFrom (stream);
    // The whole global image must come back unchanged, not just the metronome field.
    EXPECT_EQ (back.getImage(), global.getImage());

    // The device protects its memory now.
    auto refused = runOnVirtualDevice ({ "write-global", "in.plvr_glob" });
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_EQ (refused.json()["error"].toString(), "Error_UsbFailedToReceiveGlobalDataReply");
    EXPECT_EQ (refused.json()["message"].toString(), "Failed to write a global data.");

    writeSampleFile ("in.plvr_sample", "KICK");
    // Protection also refuses a sample write, which fails at the sample header reply.
    auto sampleRefused = runOnVirtualDevice ({ "write-sample", "in.plvr_sample", "0" });
    EXPECT_EQ (sampleRefused.json()["error"].toString(), "Error_UsbFailedToReceiveSampleHeaderReply");
}

TEST_F (CliItemTransfers, TheEffectOfABankFileGoesToTheDevice)
{
    BankData bank;
    auto& effect = bank.getEffect();
    // The image is zero-initialised, so every byte is defined and only the type byte is set on
    // purpose.
    EffectData::Image image {};
    image[0] = 0;   // the first effect type
    effect.setImage (image);
    ASSERT_TRUE (DataFile::write (bank, file ("in.plvr_bank")));

    auto before = runOnVirtualDevice ({ "receive-effect" });
    ASSERT_EQ (before.exitCode, 0) << before.err;
    // A fresh virtual state holds effect type 6.
    EXPECT_EQ ((int) before.json()["type"], 6) << "a new device has a reverb";

    ASSERT_EQ (runOnVirtualDevice ({ "write-effect", "in.plvr_bank" }).exitCode, 0);
    auto after = runOnVirtualDevice ({ "receive-effect" });
    EXPECT_EQ ((int) after.json()["type"], 0);
    // Effect type 0 reports two knobs.
    EXPECT_EQ (after.json()["knobs"].size(), 2);

    // Without --json, the effect prints as text: a type line followed by knob lines.
    auto text = runCli ({ "--device", "virtual", "--virtual-state", "state.plvr_all", "receive-effect" }, temp.folder);
    EXPECT_TRUE (text.out.startsWith ("Type 0: ")) << text.out;
    EXPECT_TRUE (text.out.contains ("Knob 1: "));
}

TEST_F (CliItemTransfers, AFailedReceiveLeavesTheOutputFileAlone)
{
    file ("out.plvr_glob").replaceWithText ("keep");

    // Nothing serves this socket, so the device is not found, and the existing output file must
    // keep its content.
    auto result = runCli ({ "--device", "socket:nobody.sock", "--json", "receive-global", "out.plvr_glob" }, temp.folder);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (result.json()["error"].toString(), "Error_UsbDeviceNotFound");
    EXPECT_EQ (file ("out.plvr_glob").loadFileAsString(), "keep");
}

#ifndef _WIN32 // POSIX signals
TEST_F (CliItemTransfers, WorksAgainstADeviceServedOnASocket)
{
    const auto socket = file ("device.sock");
    const juce::String socketPath = socket.getFullPathName();
    const char* arguments[] = { PLOVARA_CLI_PATH, "virtual-device", "--socket", socketPath.toRawUTF8(), nullptr };
    pid_t pid = 0;
    ASSERT_EQ (posix_spawn (&pid, PLOVARA_CLI_PATH, nullptr, nullptr, const_cast<char**> (arguments), environ), 0);
    // Waits for the server to create its socket before any client connects.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return socket.exists(); }, 10000));

    writeSampleFile ("in.plvr_sample", "HAT");
    const juce::String device = "socket:" + socketPath;
    // B5 is index 35, so the sample is written by key and read back by index.
    EXPECT_EQ (runCli ({ "--device", device, "write-sample", "in.plvr_sample", "B5" }, temp.folder).exitCode, 0);
    auto received = runCli ({ "--device", device, "--json", "receive-sample", "35", "out.plvr_sample" }, temp.folder);
    EXPECT_EQ (received.exitCode, 0) << received.err;
    EXPECT_EQ (readSampleFile ("out.plvr_sample").getName(), "HAT");
    EXPECT_EQ (runCli ({ "--device", device, "receive-global", "g.plvr_glob" }, temp.folder).exitCode, 0);

    kill (pid, SIGTERM);
    int status = 0;
    ASSERT_EQ (waitpid (pid, &status, 0), pid);
}
#endif

#ifndef _WIN32 // POSIX signals
TEST_F (CliItemTransfers, CtrlCCancelsTheSessionAndWritesNothing)
{
    // A device that introduces itself and then never answers.
    const auto socketPath = file ("silent.sock").getFullPathName();
    // The listener is created before the thread starts, so the tool can never find the socket
    // missing.
    auto listener = LocalSocket::listenAt (socketPath);
    ASSERT_NE (listener, nullptr);
    std::atomic<bool> spoken { false };
    std::atomic<bool> stop { false };

    std::thread silentDevice ([&]
    {
        // The introduction is the virtual device's descriptor, so the tool accepts the connection
        // as a device.
        const auto introduction = VirtualPlovara().getDescriptor().toBytes();
        std::vector<std::unique_ptr<LocalSocket>> connections;

        while (! stop)
        {
            // The short accept wait lets the loop check stop often. Connections are kept in the
            // vector so the tool is never disconnected; it only goes unanswered.
            if (auto connection = listener->accept (10))
            {
                connection->writeAll (introduction.getData(), introduction.getSize(), 1000);
                connections.push_back (std::move (connection));
            }

            uint8_t bytes[256];
            // A non-blocking read: any byte received means the tool has sent its inquiry. The
            // bytes are thrown away and never answered.
            for (auto& connection : connections)
                if (connection->readSome (bytes, sizeof (bytes), 0) > 0)
                    spoken = true;
        }
    });

    const auto outPath = file ("out.txt").getFullPathName();
    const auto errPath = file ("err.txt").getFullPathName();
    const auto device = "--device=socket:" + socketPath;
    const auto output = file ("out.plvr_glob").getFullPathName();
    const char* arguments[] = { PLOVARA_CLI_PATH, device.toRawUTF8(), "--json", "receive-global", output.toRawUTF8(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The tool's stdout and stderr go to files, so its JSON can be read after it exits.
    posix_spawn_file_actions_addopen (&actions, 1, outPath.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, 2, errPath.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ (posix_spawn (&pid, PLOVARA_CLI_PATH, &actions, nullptr, const_cast<char**> (arguments), environ), 0);
    posix_spawn_file_actions_destroy (&actions);

    // The inquiry went out: the session runs and Ctrl+C is its to answer.
    // The inquiry then waits for its time-out before the session ends.
    EXPECT_TRUE (TestSupport::dispatchUntil ([&] { return spoken.load(); }, 10000));
    // SIGINT, as from Ctrl+C, is sent only after the inquiry has been seen, so it lands during a
    // running session.
    kill (pid, SIGINT);

    int status = 0;
    ASSERT_EQ (waitpid (pid, &status, 0), pid);
    // The silent device stops only after the tool has exited, so the tool never sees the
    // connection close.
    stop = true;
    silentDevice.join();

    // WIFEXITED shows that the tool handled SIGINT and exited by itself instead of being killed by
    // the signal.
    ASSERT_TRUE (WIFEXITED (status)) << "the tool ended by itself";
    EXPECT_EQ (WEXITSTATUS (status), 1);
    const auto json = juce::JSON::parse (file ("out.txt").loadFileAsString());
    // A cancelled session reports this error code, and the receive writes no output file.
    EXPECT_EQ (json["error"].toString(), "ThreadRunningSampleImporter_Canceled");
    EXPECT_FALSE (file ("out.plvr_glob").exists());
}
#endif
