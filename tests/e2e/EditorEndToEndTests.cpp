#include "TestSupport.h"

#include "data/SampleData.h"
#include "device/virtual/VirtualPlovaraState.h"

#include "data/SampleDeviceImage.h"
#include "EmulatedDevice.h"
#include "SimulatedUsbDevice.h"
#include "InputDriver.h"
#include "RunningEditor.h"
#include "VirtualDisplay.h"
#include "Waiting.h"

#include <gtest/gtest.h>

#include <csignal>

// The editor program as a person uses it: started as a process on an X
// server of its own against an emulated Plovara served by the tool, driven
// by real mouse and key events, with every result checked outside the
// window: in the device's memory, in files, in the process's exit.
using namespace TestSupport;

namespace
{
constexpr int waitMs = 20000;

// Places on the screen, in content coordinates (the bank strip and the
// browser) and in page coordinates (the sample page).
const juce::Point<int> bankNameLabel { 234 + 108 + 61, 13 + 15 };
const juce::Point<int> bankLogo { 234 + 40, 30 };
const juce::Point<int> firstBrowserRow { 90, 67 };
const juce::Point<int> transmitSampleButton { 24 + 32, 52 + 8 };
const juce::Point<int> levelKnob { 411, 126 };
const juce::Point<int> waveEditMenuButton { 257, 239 };

// In the bank memory window and the dialogs, from their top left corner or
// (negative) from their bottom right corner.
const juce::Point<int> bankMemoryCommandButton { 81, 89 };
const juce::Point<int> bankMemoryRestoreTab { 94, 42 };
const juce::Point<int> warningOkButton { -52, -28 };
const juce::Point<int> chooserFileBox { 0, -63 };        // x: the middle
const juce::Point<int> chooserConfirmButton { -53, -25 };
const juce::Point<int> questionNoButton { 0, -22 };      // x: the middle
const juce::Point<int> windowCloseButton { 21, 17 };     // from the right

// A point of a window given as above.
juce::Point<int> pointIn (const VirtualDisplay::Window& window, juce::Point<int> offset)
{
    const auto& b = window.bounds;
    const int x = offset.x == 0 ? b.getCentreX() : (offset.x > 0 ? b.getX() : b.getRight()) + offset.x;
    return { x, (offset.y > 0 ? b.getY() : b.getBottom()) + offset.y };
}

// The centre of a white key's lower part on the sample page's keyboard.
juce::Point<int> whiteKey (int whiteIndex)
{
    return { 118 + 15 * whiteIndex + 7, 20 + 52 };
}

bool waitFor (const std::function<bool()>& condition, int timeoutMs = waitMs)
{
    return waitUntil (condition, timeoutMs, 20);
}

// A 48 kHz mono 16-bit WAV file of the given values, written out by hand.
void writeWav (const juce::File& file, const std::vector<int16_t>& values)
{
    juce::MemoryOutputStream out;
    const auto dataBytes = (juce::uint32) values.size() * 2;
    out.write ("RIFF", 4);
    out.writeInt ((int) (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);          // PCM
    out.writeShort (1);          // one channel
    out.writeInt (48000);
    out.writeInt (48000 * 2);    // bytes per second
    out.writeShort (2);          // bytes per frame
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    for (auto value : values)
        out.writeShort (value);
    ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
}

// Big-endian 16-bit values, as the device keeps its audio.
std::vector<int16_t> pcmValues (const juce::MemoryBlock& pcm)
{
    std::vector<int16_t> values;
    const auto* bytes = static_cast<const uint8_t*> (pcm.getData());
    for (size_t i = 0; i + 1 < pcm.getSize(); i += 2)
        values.push_back ((int16_t) (bytes[i] << 8 | bytes[i + 1]));
    return values;
}

// The offset of the first byte that differs, -1 when the blocks are equal.
juce::int64 firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto common = std::min (a.getSize(), b.getSize());
    for (size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return (juce::int64) i;
    return a.getSize() == b.getSize() ? -1 : (juce::int64) common;
}

class EditorEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! InputDriver::isAvailable() || ! display.isRunning())
        {
            const auto reason = "needs Xvfb, xdotool and xclip (scripts/install-deps installs them)";
            if (juce::SystemStats::getEnvironmentVariable ("CI", {}).isNotEmpty())
                FAIL() << reason;
            GTEST_SKIP() << reason;
        }
    }

    std::unique_ptr<EmulatedDevice> startDevice (const juce::String& name, const juce::StringArray& options = {})
    {
        auto device = std::make_unique<EmulatedDevice> (juce::File (PLOVARA_CLI_PATH), temp.folder, name, options);
        EXPECT_TRUE (device->isServing()) << name << " was not served";
        return device;
    }

    std::unique_ptr<RunningEditor> startEditor (const juce::StringArray& arguments, const juce::String& homeName = "home",
                                                const juce::StringPairArray& variables = {})
    {
        RunningEditor::Options options;
        options.program = juce::File (PLOVARA_EDITOR_PATH);
        options.home = temp.folder.getChildFile (homeName);
        options.arguments = arguments;
        options.variables = variables;
        auto editor = std::make_unique<RunningEditor> (display, options);
        EXPECT_TRUE (editor->waitUntilReady()) << "the main window did not come up";
        // A click on the logo gives the window the keyboard.
        InputDriver::click (editor->contentPoint (bankLogo.x, bankLogo.y));
        return editor;
    }

    // Communication > Receive Current Bank, by its key, until it is done.
    static void receiveCurrentBank (RunningEditor& editor)
    {
        InputDriver::key ("ctrl+l");
        ASSERT_TRUE (waitFor ([&] { return editor.title().endsWith (" *"); })) << editor.title();
        ASSERT_TRUE (editor.waitUntilNoDialog (waitMs));
    }

    static juce::String shownBankName (RunningEditor& editor)
    {
        InputDriver::click (editor.contentPoint (bankNameLabel.x, bankNameLabel.y));
        InputDriver::key ("ctrl+c");
        juce::Thread::sleep (200);
        const auto text = InputDriver::clipboardText();
        InputDriver::key ("Escape");
        return text;
    }

    // A bank of the device's memory as it is now.
    template <typename Device>
    static VirtualPlovara::Bank deviceBank (Device& device, int bankIndex)
    {
        ScopedBufferIds bufferIds;
        ScopedUserFolders folders;
        VirtualPlovara memory;
        EXPECT_TRUE (device.writeMemory());
        VirtualPlovaraState::loadFromFile (memory, device.getStateFile());
        return memory.getBank (bankIndex);
    }

    template <typename Device>
    static int deviceSampleLevel (Device& device)
    {
        ScopedBufferIds bufferIds;
        SampleData sample;
        SampleDeviceImage::parseParameterBlock (sample, deviceBank (device, 0).samples[0].parameters.data());
        return sample.getParameter (SampleData::level);
    }

    // A file chooser of the program: the file's path typed into its file
    // box, then its Save or Open button.
    void chooseFile (const juce::String& chooserTitle, const juce::File& file)
    {
        const auto chooser = display.waitForWindow (chooserTitle, waitMs);
        ASSERT_NE (chooser.id, 0u) << "no chooser " << chooserTitle;
        InputDriver::click (pointIn (chooser, chooserFileBox));
        InputDriver::type (file.getFullPathName());
        InputDriver::click (pointIn (chooser, chooserConfirmButton));
        ASSERT_TRUE (display.waitUntilGone (chooser.id, waitMs));
    }

    // File > Control Bank Memory, on the page given by its tab, its button.
    void startBankMemoryCommand (juce::Point<int> tab)
    {
        InputDriver::key ("ctrl+b");
        const auto window = display.waitForWindow ("Bank Memory Control", waitMs);
        ASSERT_NE (window.id, 0u);
        if (tab != juce::Point<int>())
            InputDriver::click (pointIn (window, tab));
        InputDriver::click (pointIn (window, bankMemoryCommandButton));
    }

    // The session window comes up (the device answers slowly enough for it
    // to be seen) and goes once the session has ended.
    bool waitForSessionToEnd (RunningEditor& editor, const juce::String& otherWindowShown)
    {
        const auto mainId = editor.mainWindow().id;
        unsigned long session = 0;
        waitFor ([&] {
            for (auto& w : display.visibleWindows())
                if (w.id != mainId && w.name.isNotEmpty() && w.name != otherWindowShown)
                    session = w.id;
            return session != 0;
        });
        return session != 0 && display.waitUntilGone (session, 60000);
    }

    static void transmitSample (RunningEditor& editor)
    {
        InputDriver::click (editor.pagePoint (transmitSampleButton.x, transmitSampleButton.y));
    }

    // Waits until the device holds audio of its bank A's sample for which
    // the check holds.
    static bool waitForDeviceAudio (EmulatedDevice& device, int sampleIndex,
                                    const std::function<bool (const std::vector<int16_t>&)>& check)
    {
        return waitFor ([&] { return check (pcmValues (deviceBank (device, 0).samples[(size_t) sampleIndex].pcm)); });
    }

    TemporaryFolder temp;
    VirtualDisplay display;
};
}

TEST_F (EditorEndToEnd, ReceivingShowsTheBankAndAKnobReachesTheDeviceUntilUndone)
{
    auto device = startDevice ("device", { "--demo" });
    auto editor = startEditor ({ "--device", device->deviceOption() });

    receiveCurrentBank (*editor);
    EXPECT_EQ (shownBankName (*editor), "HOUSE");

    const int levelBefore = deviceSampleLevel (*device);
    const auto knob = editor->pagePoint (levelKnob.x, levelKnob.y);
    InputDriver::drag (knob, knob - juce::Point<int> (0, 40));
    EXPECT_TRUE (waitFor ([&] { return deviceSampleLevel (*device) > levelBefore; }, 5000))
        << "the turned knob's value never reached the device";

    InputDriver::key ("ctrl+z");
    EXPECT_TRUE (waitFor ([&] { return deviceSampleLevel (*device) == levelBefore; }, 5000))
        << "undo did not reach the device";
}

// The editor on --device usb, through libusb, against a Plovara on a
// simulated bus served by another process.
TEST_F (EditorEndToEnd, OverUsbTheBankArrivesAKnobReachesTheDeviceAndTheIdleEditorLetsGo)
{
    SimulatedUsbDevice usb (juce::File (PLOVARA_USB_BUS_PATH), temp.folder, "usb", { "--demo" });
    ASSERT_TRUE (usb.isServing());
    auto editor = startEditor ({ "--device", "usb" }, "home", usb.getProgramVariables());

    receiveCurrentBank (*editor);
    EXPECT_EQ (shownBankName (*editor), "HOUSE");

    const int levelBefore = deviceSampleLevel (usb);
    const auto knob = editor->pagePoint (levelKnob.x, levelKnob.y);
    InputDriver::drag (knob, knob - juce::Point<int> (0, 40));
    EXPECT_TRUE (waitFor ([&] { return deviceSampleLevel (usb) > levelBefore; }, 5000))
        << "the turned knob's value never reached the device";

    InputDriver::key ("ctrl+z");
    EXPECT_TRUE (waitFor ([&] { return deviceSampleLevel (usb) == levelBefore; }, 5000))
        << "undo did not reach the device";

    EXPECT_TRUE (waitFor ([&] { return usb.writeMemory() && ! usb.isInterfaceClaimed() && usb.haveAllInterfacesTheirDrivers(); },
                          8000))
        << "the idle editor still holds the device";
}

TEST_F (EditorEndToEnd, SilencedAudioReachesTheDeviceWhenTransmitted)
{
    auto device = startDevice ("device", { "--demo" });
    auto editor = startEditor ({ "--device", device->deviceOption() });
    receiveCurrentBank (*editor);
    const auto pcmBytesBefore = deviceBank (*device, 0).samples[0].pcm.getSize();

    // Select all, then the waveform editor's EDIT menu: its third item.
    InputDriver::key ("ctrl+a");
    InputDriver::click (editor->pagePoint (waveEditMenuButton.x, waveEditMenuButton.y));
    ASSERT_NE (editor->waitForDialog (5000).id, 0u) << "no menu";
    InputDriver::key ("Down Down Down Return");
    ASSERT_TRUE (editor->waitUntilNoDialog (5000));

    transmitSample (*editor);
    EXPECT_TRUE (waitForDeviceAudio (*device, 0, [&] (auto& values) {
        return values.size() * 2 == pcmBytesBefore && std::all_of (values.begin(), values.end(), [] (auto v) { return v == 0; });
    })) << "the device never got the silenced sample";
}

TEST_F (EditorEndToEnd, AWavDroppedOnAKeyFromTheBrowserIsTheSampleTheDeviceGets)
{
    std::vector<int16_t> tone;
    for (int i = 0; i < 4800; ++i)
        tone.push_back ((int16_t) std::lround (12000.0 * std::sin (i * 0.05)));
    auto documents = temp.folder.getChildFile ("home").getChildFile ("Documents");
    ASSERT_TRUE (documents.createDirectory());
    writeWav (documents.getChildFile ("tone.wav"), tone);

    auto device = startDevice ("device", { "--demo" });
    auto editor = startEditor ({ "--device", device->deviceOption() });
    receiveCurrentBank (*editor);

    // The browser shows the Documents folder; its only file goes onto E3.
    const auto row = editor->contentPoint (firstBrowserRow.x, firstBrowserRow.y);
    const auto keyE3 = whiteKey (2);
    InputDriver::drag (row, editor->pagePoint (keyE3.x, keyE3.y));
    juce::Thread::sleep (500);
    ASSERT_TRUE (editor->waitUntilNoDialog (waitMs));

    transmitSample (*editor);
    auto toneAndGuardFrame = tone;
    toneAndGuardFrame.push_back (0);
    EXPECT_TRUE (waitForDeviceAudio (*device, 4, [&] (auto& values) { return values == toneAndGuardFrame; }))
        << "the device never got the dropped file's audio and its silent guard frame";
}

TEST_F (EditorEndToEnd, ABackupRestoredIntoASecondDeviceMakesItTheSameByteForByte)
{
    const auto backup = temp.folder.getChildFile ("backup.plvr_all");
    const auto first = temp.folder.getChildFile ("first.plvr_all");
    const auto second = temp.folder.getChildFile ("second.plvr_all");
    auto demo = startDevice ("demo", { "--demo" });
    auto empty = startDevice ("empty", { "--reply-delay", "1" });

    {
        auto editor = startEditor ({ "--device", demo->deviceOption() });
        startBankMemoryCommand ({});
        chooseFile ("Backup", backup);
        ASSERT_TRUE (waitFor ([&] { return backup.existsAsFile(); }));
        editor->getProgram().sendSignal (SIGTERM);
        ASSERT_EQ (editor->getProgram().waitForExit (waitMs), 0);
    }
    {
        auto editor = startEditor ({ "--device", empty->deviceOption() }, "home2");
        startBankMemoryCommand (bankMemoryRestoreTab);
        const auto warning = display.waitForWindow ("Warning", waitMs);
        ASSERT_NE (warning.id, 0u);
        InputDriver::click (pointIn (warning, warningOkButton));
        chooseFile ("Restore", backup);
        ASSERT_TRUE (waitForSessionToEnd (*editor, "Bank Memory Control")) << "the restore did not end";
        editor->getProgram().sendSignal (SIGTERM);
        ASSERT_EQ (editor->getProgram().waitForExit (waitMs), 0);
    }

    // Both devices backed up by the tool: the same bytes, and the same as
    // the editor's backup.
    for (auto [device, file] : { std::pair { demo.get(), first }, std::pair { empty.get(), second } })
    {
        auto result = juce::ChildProcess();
        ASSERT_TRUE (result.start (juce::StringArray { PLOVARA_CLI_PATH, "--device", device->deviceOption(),
                                                       "receive-all", file.getFullPathName() }));
        result.readAllProcessOutput();
        ASSERT_EQ (result.getExitCode(), 0u);
    }

    juce::MemoryBlock backupBytes, firstBytes, secondBytes;
    ASSERT_TRUE (backup.loadFileAsData (backupBytes) && first.loadFileAsData (firstBytes) && second.loadFileAsData (secondBytes));
    EXPECT_GT (backupBytes.getSize(), 1000000u);
    EXPECT_EQ (firstDifference (backupBytes, firstBytes), -1) << "the editor's backup is not what the device holds";
    EXPECT_EQ (firstDifference (secondBytes, firstBytes), -1) << "the restored device differs";
}

TEST_F (EditorEndToEnd, ClosingWithUnsavedChangesAsksAndSavesWhenTheAnswerIsYes)
{
    auto device = startDevice ("device", { "--demo" });
    const auto bankFile = temp.folder.getChildFile ("song.plvr_bank");
    {
        juce::ChildProcess receive;
        ASSERT_TRUE (receive.start (juce::StringArray { PLOVARA_CLI_PATH, "--device", device->deviceOption(),
                                                        "receive-bank", "A", bankFile.getFullPathName() }));
        receive.readAllProcessOutput();
        ASSERT_EQ (receive.getExitCode(), 0u);
    }

    auto editor = startEditor ({ "--device", device->deviceOption(), bankFile.getFullPathName() });
    EXPECT_TRUE (editor->title().contains ("song.plvr_bank")) << editor->title();

    InputDriver::click (editor->contentPoint (bankNameLabel.x, bankNameLabel.y));
    InputDriver::key ("ctrl+a");
    InputDriver::type ("saved");
    InputDriver::key ("Return");
    ASSERT_TRUE (waitFor ([&] { return editor->title().endsWith (" *"); })) << editor->title();

    // The close button asks; Cancel keeps the editor and the changes.
    InputDriver::click (editor->titleBarPoint (windowCloseButton.x, windowCloseButton.y));
    auto question = editor->waitForDialog (waitMs);
    ASSERT_NE (question.id, 0u) << "no question";
    InputDriver::key ("Escape");
    ASSERT_TRUE (editor->waitUntilNoDialog (waitMs));
    EXPECT_TRUE (editor->getProgram().isRunning());

    // A termination signal asks too; Yes saves, and the editor ends
    // without any further input.
    editor->getProgram().sendSignal (SIGTERM);
    question = editor->waitForDialog (waitMs);
    ASSERT_NE (question.id, 0u) << "no question after the signal";
    InputDriver::key ("Return");
    EXPECT_EQ (editor->getProgram().waitForExit (waitMs), 0);

    juce::ChildProcess info;
    ASSERT_TRUE (info.start (juce::StringArray { PLOVARA_CLI_PATH, "info", bankFile.getFullPathName(), "--json" }));
    EXPECT_EQ (juce::JSON::parse (info.readAllProcessOutput())["name"].toString(), "SAVED");
}

TEST_F (EditorEndToEnd, AnsweringNoQuitsWithoutSaving)
{
    auto editor = startEditor ({ "--device", "virtual" });
    InputDriver::click (editor->contentPoint (bankNameLabel.x, bankNameLabel.y));
    InputDriver::type ("x");
    InputDriver::key ("Return");
    ASSERT_TRUE (waitFor ([&] { return editor->title().endsWith (" *"); })) << editor->title();

    editor->getProgram().sendSignal (SIGTERM);
    const auto question = editor->waitForDialog (waitMs);
    ASSERT_NE (question.id, 0u);
    InputDriver::click (pointIn (question, questionNoButton));
    EXPECT_EQ (editor->getProgram().waitForExit (waitMs), 0);
}
