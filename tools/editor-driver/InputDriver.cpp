/*
 * Builds xdotool command lines and runs each as a child process. One call chains its moves, pauses
 * and presses into a single xdotool invocation, so they happen in order within it. run waits up to
 * 10 s and counts only exit code 0 as success. clipboardText reads xclip's standard output through
 * the same path.
 */
#include "InputDriver.h"

namespace
{
bool run (const juce::StringArray& arguments, juce::String* output = nullptr)
{
    juce::ChildProcess process;
    // Standard output is captured only when the caller asks for it.
    if (! process.start (arguments, output != nullptr ? juce::ChildProcess::wantStdOut : 0))
        return false;

    const auto text = process.readAllProcessOutput();
    if (output != nullptr)
        *output = text;

    return process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

juce::StringArray moveTo (juce::Point<int> point)
{
    return { "mousemove", juce::String (point.x), juce::String (point.y) };
}

bool xdotool (juce::StringArray arguments)
{
    arguments.insert (0, "xdotool");
    return run (arguments);
}
}

namespace InputDriver
{
bool moveMouse (juce::Point<int> screenPoint)
{
    return xdotool (moveTo (screenPoint));
}

bool click (juce::Point<int> screenPoint)
{
    auto arguments = moveTo (screenPoint);
    arguments.addArray ({ "sleep", "0.05", "click", "1" });
    return xdotool (arguments);
}

bool doubleClick (juce::Point<int> screenPoint)
{
    auto arguments = moveTo (screenPoint);
    // Two left-button clicks, 80 ms apart, after a 50 ms pause.
    arguments.addArray ({ "sleep", "0.05", "click", "--repeat", "2", "--delay", "80", "1" });
    return xdotool (arguments);
}

bool drag (juce::Point<int> from, juce::Point<int> to)
{
    auto arguments = moveTo (from);
    arguments.addArray ({ "sleep", "0.05", "mousedown", "1" });

    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        // Integer steps: from (0,0) to (80,40) gives (10,5), (20,10) … (80,40); from (0,0) to
        // (10,0) gives x = 1, 2, 3, 5, 6, 7, 8, 10.
        arguments.addArray (moveTo (from + (to - from) * i / steps));
        arguments.addArray ({ "sleep", "0.04" });
    }

    // One pixel past the target and back, with pauses, so the pointer moves while it is over the
    // target before the release.
    arguments.addArray (moveTo (to + juce::Point<int> (1, 1)));
    arguments.addArray ({ "sleep", "0.2" });
    arguments.addArray (moveTo (to));
    arguments.addArray ({ "sleep", "0.2", "mouseup", "1" });
    return xdotool (arguments);
}

bool key (const juce::String& keys)
{
    juce::StringArray arguments { "key", "--delay", "30" };
    // Split at spaces into one argument per press, with empty tokens from double spaces dropped:
    // "Down Down Return" gives three presses, 30 ms apart.
    arguments.addTokens (keys, " ", {});
    arguments.removeEmptyStrings();
    return xdotool (arguments);
}

bool type (const juce::String& text)
{
    return xdotool ({ "type", "--delay", "15", text });
}

juce::String clipboardText()
{
    juce::String text;
    // An empty string also stands for a failed run.
    return run ({ "xclip", "-o", "-selection", "clipboard" }, &text) ? text : juce::String();
}

bool isAvailable()
{
    // Only these fixed paths are checked.
    return juce::File ("/usr/bin/xdotool").existsAsFile() && juce::File ("/usr/bin/xclip").existsAsFile();
}
}
