#pragma once

#include <juce_graphics/juce_graphics.h>

#include <sys/types.h>

#include <vector>

// An X server of its own (Xvfb) for driving the editor from outside: the
// windows on it, what they show, and the screen's pixels. Starting one sets
// DISPLAY for this process, so every program started afterwards (the
// editor, xdotool) uses it.
class VirtualDisplay
{
public:
    struct Window
    {
        unsigned long id = 0;
        juce::String name;
        juce::Rectangle<int> bounds;   // on the screen, border included
    };

    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 1024;

    VirtualDisplay();
    ~VirtualDisplay();

    bool isRunning() const { return connection != nullptr; }
    juce::String getName() const { return name; }

    // The top-level windows shown now, bottom first.
    std::vector<Window> visibleWindows() const;

    // A window is mapped before the program has laid out and painted it,
    // and input sent in between can be lost: the waits return this long
    // after the window appeared.
    static constexpr int settleMs = 300;

    // The first shown window whose name contains the text, waiting up to
    // timeoutMs for one; an id of 0 when none came.
    Window waitForWindow (const juce::String& nameContains, int timeoutMs) const;
    bool waitUntilGone (unsigned long windowId, int timeoutMs) const;

    // What the screen shows in the area.
    juce::Image capture (juce::Rectangle<int> area) const;

    // A click of the left button through the server's test extension, sent
    // from this process: for timing from the moment the button goes up
    // (InputDriver clicks through xdotool, whose start takes a while).
    // Returns when the release has been sent.
    bool clickAt (juce::Point<int> screenPoint) const;

private:
    pid_t serverPid = 0;
    juce::String name;
    void* connection = nullptr;   // the Xlib Display, kept out of this header
};
