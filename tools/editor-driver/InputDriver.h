#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// Real input events for the display named in DISPLAY, made by xdotool
// through the X server's test extension: the editor receives them as it
// receives a person's mouse and keyboard. The clipboard is read with xclip.
namespace InputDriver
{
    // Each false when the program could not be run.
    bool moveMouse (juce::Point<int> screenPoint);
    bool click (juce::Point<int> screenPoint);
    bool doubleClick (juce::Point<int> screenPoint);

    // Button down at from, a few moves on the way, button up at to, with
    // pauses so that the editor sees a drag start and a hover at the end.
    bool drag (juce::Point<int> from, juce::Point<int> to);

    // Presses such as "ctrl+l", "Return" or "Down Down Return", one after another.
    bool key (const juce::String& keys);
    bool type (const juce::String& text);

    juce::String clipboardText();

    // True when both programs are there.
    bool isAvailable();
}
