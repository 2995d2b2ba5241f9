#pragma once

#include "ChildProgram.h"
#include "VirtualDisplay.h"

#include <memory>

// The editor program started on a virtual display with a home folder of
// its own (its settings, its Documents folder, its single-instance socket),
// and the places of its window's parts on the screen.
class RunningEditor
{
public:
    static constexpr int contentWidth = 794;
    static constexpr int titleBarHeight = 26;
    static constexpr int menuBarHeight = 20;
    static constexpr int browserWidth = 234;
    static constexpr int bankStripHeight = 80;
    static inline const juce::String applicationName { "Plovara Editor/Librarian" };

    struct Options
    {
        juce::File program;
        juce::File home;                 // HOME, and the folder it runs in
        juce::StringArray arguments;
        juce::String language { "en_US.UTF-8" };
        juce::StringPairArray variables;   // more of the environment (a simulated USB bus)
    };

    RunningEditor (const VirtualDisplay& display, const Options& options);

    // False when the main window did not come up; the startup message boxes
    // (the audio device's, on a machine without one) are answered with Return.
    bool waitUntilReady (int timeoutMs = 30000);

    VirtualDisplay::Window mainWindow() const;
    juce::String title() const { return mainWindow().name; }

    // Where a main window's content (the window without its border, title
    // and menu bars) begins on the screen.
    static juce::Point<int> contentOrigin (const VirtualDisplay::Window& window);

    // Screen points of content coordinates and of page coordinates (a
    // page's own origin); the menu bar lies just above the content.
    juce::Point<int> contentPoint (int x, int y) const;
    juce::Point<int> pagePoint (int x, int y) const;
    juce::Point<int> titleBarPoint (int xFromRight, int y) const;

    // A shown window other than the main window (a dialog), waiting for
    // one; an id of 0 when none came.
    VirtualDisplay::Window waitForDialog (int timeoutMs) const;
    bool waitUntilNoDialog (int timeoutMs) const;

    ChildProgram& getProgram() { return *program; }

private:
    bool isDialog (const VirtualDisplay::Window& window) const;

    const VirtualDisplay& display;
    std::unique_ptr<ChildProgram> program;
    unsigned long mainWindowId = 0;
};
