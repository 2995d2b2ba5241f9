// Takes a screenshot of every page and window of the editor program, driven
// from outside on a display of its own against an emulated device holding
// the demo banks: once with the English texts, once with the Japanese ones.
#include "EmulatedDevice.h"
#include "InputDriver.h"
#include "RunningEditor.h"
#include "VirtualDisplay.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Places in content coordinates (the bank strip) and page coordinates.
const juce::Point<int> bankLogo { 234 + 40, 30 };
const juce::Point<int> effectsTab { 234 + 181, 69 };
const juce::Point<int> patternTab { 234 + 302, 69 };
const juce::Point<int> sampleTab { 234 + 60, 69 };
const juce::Point<int> waveformEditorSwitch { 51, 194 };
const juce::Point<int> waveSelectionFrom { 90, 360 };
const juce::Point<int> waveSelectionTo { 230, 360 };
// The library's search field, under the browser's folder chooser.
const juce::Point<int> librarySearchField { 100, 72 };

// The tabs of the bank memory and preferences windows lie along this line
// from their window's left edge; their widths follow their texts.
constexpr int tabBarY = 42;
constexpr int tabBarFrom = 16;
constexpr int tabBarTo = 420;
constexpr int tabScanStep = 12;

constexpr int waitMs = 20000;
constexpr int settleLooks = 10;
constexpr int settleLookMs = 300;

class ScreenshotSession
{
public:
    ScreenshotSession (const juce::File& editorProgram, const juce::File& cliProgram, const juce::File& outputFolder,
                       const juce::String& locale)
        : output (outputFolder)
    {
        output.createDirectory();
        work.createDirectory();
        // Slow enough replies that the session window is up for a while.
        device = std::make_unique<EmulatedDevice> (cliProgram, work, "device",
                                                   juce::StringArray { "--demo", "--reply-delay", "25" });

        RunningEditor::Options options;
        options.program = editorProgram;
        options.home = work.getChildFile ("home");
        writeSounds (options.home.getChildFile ("Documents"));
        libraryProblem = indexDemoBackup (cliProgram, options.home);
        options.arguments = { "--device", device->deviceOption() };
        options.language = locale;
        editor = std::make_unique<RunningEditor> (display, options);
    }

    ~ScreenshotSession() { work.deleteRecursively(); }

    // The device's demo banks as a backup in a folder of the documents, all
    // of which the library indexes (the tool does, as the editor would).
    // Empty when done, else what went wrong.
    juce::String indexDemoBackup (const juce::File& cliProgram, const juce::File& home)
    {
        const auto documents = home.getChildFile ("Documents");
        const auto backup = documents.getChildFile ("Backups").getChildFile ("Demo Banks.plvr_all");

        if (! device->isServing() || ! device->writeMemory())
            return "the emulated device did not write its memory";
        if (! backup.getParentDirectory().createDirectory() || ! device->getStateFile().copyFileTo (backup))
            return "could not copy the device's memory to " + backup.getFullPathName();

        juce::StringPairArray variables (false);
        variables.set ("HOME", home.getFullPathName());
        const auto log = work.getChildFile ("library.log");
        const juce::StringArray commands[] = { { cliProgram.getFullPathName(), "library", "add", documents.getFullPathName() },
                                               { cliProgram.getFullPathName(), "library", "scan" } };

        for (auto& command : commands)
            if (ChildProgram (command, work, log, variables).waitForExit (60000) != 0)
                return command.joinIntoString (" ") + " failed: " + log.loadFileAsString();

        return {};
    }

    // A few sounds in the Documents folder, which the browser shows.
    static void writeSounds (const juce::File& folder)
    {
        folder.createDirectory();
        const std::pair<const char*, double> sounds[] = { { "Bass 55Hz.wav", 55.0 }, { "Pad A3.wav", 220.0 }, { "Lead A4.wav", 440.0 } };

        for (auto [name, frequency] : sounds)
        {
            juce::AudioBuffer<float> audio (1, 24000);
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (0, i, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / 48000.0)
                                                 * (1.0 - i / 24000.0)));

            auto file = folder.getChildFile (name);
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
                new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
            if (writer != nullptr)
                writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }
    }

    bool run()
    {
        if (! device->isServing() || ! editor->waitUntilReady())
            return fail ("the editor or the emulated device did not start");

        if (libraryProblem.isNotEmpty())
            return fail (libraryProblem);

        clickContent (bankLogo);
        return receiveWithSessionWindow() && takePages() && takeLibrarySearch() && takeAboutBox()
            && takeTabbedWindow ("ctrl+b", "bank-memory", { "backup", "restore", "receive-bank", "write-bank" })
            && takeTabbedWindow ("ctrl+comma", "preferences", { "common", "audio-device", "global-settings" });
    }

private:
    // The whole screen goes to "failure.png" to show what went wrong.
    bool fail (const juce::String& why)
    {
        std::cerr << "screenshots: " << why << std::endl;
        save ("failure", { 0, 0, VirtualDisplay::screenWidth, VirtualDisplay::screenHeight });
        return false;
    }

    void clickContent (juce::Point<int> p) { InputDriver::click (editor->contentPoint (p.x, p.y)); }
    void clickPage (juce::Point<int> p) { InputDriver::click (editor->pagePoint (p.x, p.y)); }

    // The pointer is moved out of the way first, so nothing shows it hovered.
    // Unless the picture is of something under way, it is taken once the
    // screen has settled (two looks alike): what a closed window covered is
    // painted again only some time after, longer on a busy machine.
    bool save (const juce::String& name, juce::Rectangle<int> area, bool settle = true)
    {
        InputDriver::moveMouse ({ 0, 0 });
        juce::Thread::sleep (400);
        auto image = display.capture (area);

        for (int look = 0; settle && look < settleLooks; ++look)
        {
            juce::Thread::sleep (settleLookMs);
            auto next = display.capture (area);
            const bool settled = sameImage (next, image);
            image = next;
            if (settled)
                break;
        }

        const auto file = output.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        const bool written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
        std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << std::endl;
        return written;
    }

    bool saveMainWindow (const juce::String& name, bool settle = true) { return save (name, editor->mainWindow().bounds, settle); }

    // Communication > Receive Current Bank; the session window is taken
    // while it shows the progress.
    bool receiveWithSessionWindow()
    {
        InputDriver::key ("ctrl+l");
        if (editor->waitForDialog (waitMs).id == 0)
            return fail ("no session window");

        saveMainWindow ("session-window", false);
        return editor->waitUntilNoDialog (60000) || fail ("the receive did not end");
    }

    bool takePages()
    {
        saveMainWindow ("sample-page");
        InputDriver::drag (editor->pagePoint (waveSelectionFrom.x, waveSelectionFrom.y),
                           editor->pagePoint (waveSelectionTo.x, waveSelectionTo.y));
        saveMainWindow ("waveform-editor");

        clickPage (waveformEditorSwitch);
        saveMainWindow ("sample-page-without-waveform-editor");
        clickPage (waveformEditorSwitch);

        clickContent (effectsTab);
        saveMainWindow ("effects-page");
        clickContent (patternTab);
        saveMainWindow ("pattern-page");
        clickContent (sampleTab);
        return true;
    }

    // A name typed into the library's search field: its results take the
    // place of the folders until Escape empties the field.
    bool takeLibrarySearch()
    {
        clickContent (librarySearchField);
        InputDriver::type ("hat");
        const bool saved = saveMainWindow ("library-search");
        InputDriver::key ("Escape");
        return saved;
    }

    // Help > Version: the first menu opened, the one left of it (the last,
    // Help), its first item. A key closes the box.
    bool takeAboutBox()
    {
        InputDriver::click (editor->contentPoint (20, -RunningEditor::menuBarHeight / 2));
        if (editor->waitForDialog (5000).id == 0)
            return fail ("the File menu did not open");

        InputDriver::key ("Left Down Return");
        editor->waitUntilNoDialog (5000);
        saveMainWindow ("about-box");
        InputDriver::key ("Escape");
        return true;
    }

    // A window opened by its key, one screenshot per tab: the tab bar is
    // clicked along its length, and each new look of the window is a tab.
    bool takeTabbedWindow (const juce::String& keys, const juce::String& name, const juce::StringArray& tabs)
    {
        InputDriver::key (keys);
        const auto window = editor->waitForDialog (waitMs);
        if (window.id == 0)
            return fail ("no window for " + keys);

        juce::Image last;
        int tab = 0;

        for (int x = tabBarFrom; x <= tabBarTo; x += tabScanStep)
        {
            InputDriver::click (window.bounds.getPosition() + juce::Point<int> (x, tabBarY));
            InputDriver::moveMouse ({ 0, 0 });
            juce::Thread::sleep (150);
            const auto image = display.capture (window.bounds);

            if (last.isValid() && sameImage (image, last))
                continue;

            last = image;
            if (tab == tabs.size())
                return fail ("the " + name + " window has more tabs than " + tabs.joinIntoString (", "));
            save (name + "-" + tabs[tab++], window.bounds);
        }

        if (tab != tabs.size())
            return fail ("the " + name + " window has fewer tabs than " + tabs.joinIntoString (", "));

        InputDriver::key ("Escape");
        const auto closeButton = window.bounds.getTopRight() + juce::Point<int> (-17, 13);
        if (! editor->waitUntilNoDialog (1000))
            InputDriver::click (closeButton);
        return editor->waitUntilNoDialog (5000) || fail ("the " + name + " window did not close");
    }

    // A tab shows other text and controls; a caret or a focus mark that
    // comes and goes changes a few pixels only.
    static bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        constexpr int fewPixels = 50;
        int different = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y) && ++different > fewPixels)
                    return false;

        return true;
    }

    const juce::File output;
    // A short path, as the browser shows it.
    const juce::File work { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("plovara-" + output.getFileName()) };
    VirtualDisplay display;
    std::unique_ptr<EmulatedDevice> device;
    juce::String libraryProblem;
    std::unique_ptr<RunningEditor> editor;
};
}

int main (int argc, char* argv[])
{
    if (argc != 4)
    {
        std::cerr << "usage: plovara_screenshots <plovara-editor> <plovara-cli> <output folder>" << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File editor (argv[1]), cli (argv[2]), output (argv[3]);
    const std::pair<const char*, const char*> languages[] = { { "en", "en_US.UTF-8" }, { "ja", "ja_JP.UTF-8" } };

    for (auto [folder, locale] : languages)
        if (! ScreenshotSession (editor, cli, output.getChildFile (folder), locale).run())
            return 1;

    return 0;
}
