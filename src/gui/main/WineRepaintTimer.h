#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework paints its windows on Windows when the display's vertical
// blank comes; Wine does not implement that wait, so the repaints the
// program asks for never reach the screen there. Under Wine, and only
// there, this timer paints what is pending sixty times a second.
class WineRepaintTimer : private juce::Timer
{
public:
    // Starts the timer when the program runs under Wine. Message thread.
    WineRepaintTimer();

    static bool isRunningUnderWine();

private:
    void timerCallback() override;
};
