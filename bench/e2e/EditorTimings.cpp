// How long a person waits for the editor, measured from outside on a
// display of its own: from starting the program to its first painted main
// window, and from a click on RECEIVE (the moment the button goes up) to the
// session window. The device answers slowly, so that a short session's
// window is up long enough to be seen.
//   plovara_editor_timings <plovara-editor> <plovara-cli> [runs]
#include "EmulatedDevice.h"
#include "InputDriver.h"
#include "RunningEditor.h"
#include "VirtualDisplay.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace
{
// The RECEIVE button of the sample page, in page coordinates; the bank
// strip's logo, in content coordinates, painted from an image.
const juce::Point<int> receiveSampleButton { 56, 36 };
const juce::Rectangle<int> bankLogoArea { 234 + 10, 10, 80, 30 };

double millisecondsSince (juce::int64 start)
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
}

bool hasManyColours (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto first = image.getPixelAt (0, 0);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != first)
                return true;

    return false;
}

struct Figures
{
    std::vector<double> values;

    void add (double ms) { values.push_back (ms); }

    void print (const char* what) const
    {
        auto sorted = values;
        std::sort (sorted.begin(), sorted.end());
        if (sorted.empty())
            return;
        std::cout << what << ": median " << sorted[sorted.size() / 2] << " ms, min " << sorted.front()
                  << " ms, max " << sorted.back() << " ms (" << sorted.size() << " runs)" << std::endl;
    }
};

class TimingRun
{
public:
    TimingRun (const juce::File& editorProgram, const juce::File& cliProgram, const juce::File& work)
        : device (cliProgram, work, "device", { "--demo", "--reply-delay", "100" })
    {
        options.program = editorProgram;
        options.home = work.getChildFile ("home");
        options.arguments = { "--device", device.deviceOption() };
    }

    // Milliseconds from the start of the process to a painted bank strip.
    double startToFirstPaint()
    {
        const auto start = juce::Time::getHighResolutionTicks();
        editor = std::make_unique<RunningEditor> (display, options);

        for (;;)
        {
            for (auto& window : display.visibleWindows())
                if (window.name.startsWith (RunningEditor::applicationName)
                    && hasManyColours (display.capture (bankLogoArea + RunningEditor::contentOrigin (window))))
                    return millisecondsSince (start);

            if (millisecondsSince (start) > 30000.0)
                return -1.0;
        }
    }

    // Milliseconds from the release of the button on RECEIVE to the
    // session window, painted.
    double receiveClickToSessionWindow()
    {
        if (! editor->waitUntilReady())
            return -1.0;

        const auto button = editor->pagePoint (receiveSampleButton.x, receiveSampleButton.y);
        InputDriver::moveMouse (button);
        juce::Thread::sleep (300);

        display.clickAt (button);
        const auto start = juce::Time::getHighResolutionTicks();
        const auto mainId = editor->mainWindow().id;

        for (;;)
        {
            for (auto& window : display.visibleWindows())
                if (window.id != mainId && window.name.isNotEmpty() && hasManyColours (display.capture (window.bounds)))
                    return millisecondsSince (start);

            if (millisecondsSince (start) > 30000.0)
                return -1.0;
        }
    }

private:
    VirtualDisplay display;
    EmulatedDevice device;
    RunningEditor::Options options;
    std::unique_ptr<RunningEditor> editor;
};
}

int main (int argc, char* argv[])
{
    if (argc < 3)
    {
        std::cerr << "usage: plovara_editor_timings <plovara-editor> <plovara-cli> [runs]" << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const int runs = argc > 3 ? juce::jmax (1, juce::String (argv[3]).getIntValue()) : 5;
    Figures start, receive;

    for (int i = 0; i < runs; ++i)
    {
        const auto work = juce::File::createTempFile ("plovara-timings");
        work.createDirectory();
        {
            TimingRun run { juce::File (argv[1]), juce::File (argv[2]), work };
            start.add (run.startToFirstPaint());
            receive.add (run.receiveClickToSessionWindow());
        }
        work.deleteRecursively();
    }

    start.print ("start to the first painted main window (goal 1500 ms)");
    receive.print ("RECEIVE click to the painted session window (goal 100 ms)");
    return 0;
}
