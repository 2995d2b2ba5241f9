/*
 * Starts the editor as a ChildProgram in its home folder. Its environment overrides HOME, the XDG
 * folders and the locale. It then finds the main window on the virtual display by its title and
 * keeps that window's id. Screen points of the window's parts come from the main window's current
 * bounds and the fixed sizes of its border, bars, browser and bank strip, so the window is looked
 * up again for each point. A dialog is any other visible window narrower than the screen;
 * waitUntilReady answers those shown at start with Return.
 */
#include "RunningEditor.h"

#include "InputDriver.h"
#include "Waiting.h"

namespace
{
juce::StringPairArray editorVariables (const RunningEditor::Options& options, const juce::File& runtimeFolder)
{
    // Keys are compared with case, as environment names are. The fixed entries are set after
    // options.variables, so they win over it.
    juce::StringPairArray variables (false);
    variables.addArray (options.variables);
    variables.set ("HOME", options.home.getFullPathName());
    variables.set ("XDG_RUNTIME_DIR", runtimeFolder.getFullPathName());
    variables.set ("XDG_CONFIG_HOME", options.home.getChildFile (".config").getFullPathName());
    variables.set ("LANG", options.language);
    variables.set ("LC_ALL", options.language);
    return variables;
}

juce::File preparedRuntimeFolder (const juce::File& home)
{
    auto folder = home.getChildFile ("runtime");
    folder.createDirectory();
    folder.setExecutePermission (true);
    return folder;
}
}

RunningEditor::RunningEditor (const VirtualDisplay& displayToUse, const Options& options)
    : display (displayToUse)
{
    options.home.getChildFile ("Documents").createDirectory();

    juce::StringArray arguments { options.program.getFullPathName() };
    arguments.addArray (options.arguments);

    program = std::make_unique<ChildProgram> (arguments, options.home, options.home.getChildFile ("editor.log"),
                                              editorVariables (options, preparedRuntimeFolder (options.home)));
}

bool RunningEditor::waitUntilReady (int timeoutMs)
{
    // An id of 0 when no window with that name came within the time.
    mainWindowId = display.waitForWindow (applicationName, timeoutMs).id;
    if (mainWindowId == 0)
        return false;

    // A message box shown at start comes with the window or not at all.
    for (int i = 0; i < 3 && waitForDialog (1500).id != 0; ++i)
    {
        // Up to three boxes, each waited for 1.5 s. Return answers a box, then its closing is
        // waited for up to 3 s. The loop ends after the first 1.5 s without a dialog.
        InputDriver::key ("Return");
        waitUntilNoDialog (3000);
    }

    return true;
}

VirtualDisplay::Window RunningEditor::mainWindow() const
{
    // The list is read afresh on each call, so a moved window is followed. An id of 0 means the
    // main window is not shown.
    for (auto& window : display.visibleWindows())
        if (window.id == mainWindowId)
            return window;

    return {};
}

juce::Point<int> RunningEditor::contentOrigin (const VirtualDisplay::Window& window)
{
    // A window 800 wide around 794 of content gives a border of 3, so the content starts 3 right
    // and 3 + 26 + 20 = 49 down from the window's corner.
    const int border = (window.bounds.getWidth() - contentWidth) / 2;
    return window.bounds.getPosition() + juce::Point<int> (border, border + titleBarHeight + menuBarHeight);
}

juce::Point<int> RunningEditor::contentPoint (int x, int y) const
{
    return contentOrigin (mainWindow()) + juce::Point<int> (x, y);
}

juce::Point<int> RunningEditor::pagePoint (int x, int y) const
{
    // Page (10, 10) is content (244, 90).
    return contentPoint (browserWidth + x, bankStripHeight + y);
}

juce::Point<int> RunningEditor::titleBarPoint (int xFromRight, int y) const
{
    const auto bounds = mainWindow().bounds;
    // With a right edge at 900 and xFromRight 20, x is 880.
    return { bounds.getRight() - xFromRight, bounds.getY() + y };
}

VirtualDisplay::Window RunningEditor::waitForDialog (int timeoutMs) const
{
    VirtualDisplay::Window found;
    const bool came = waitUntil ([&] {
        // When several dialogs are shown, the last in the list is returned.
        for (auto& window : display.visibleWindows())
            if (isDialog (window))
                found = window;
        return found.id != 0;
    }, timeoutMs, 5);

    // After a dialog is found, another VirtualDisplay::settleMs passes before it is returned.
    if (came)
        juce::Thread::sleep (VirtualDisplay::settleMs);
    return found;
}

bool RunningEditor::waitUntilNoDialog (int timeoutMs) const
{
    return waitUntil ([&] {
        const auto windows = display.visibleWindows();
        return std::none_of (windows.begin(), windows.end(), [this] (auto& w) { return isDialog (w); });
    }, timeoutMs, 5);
}

// Any window of the program but its main window; the screen-sized one is
// the display's own.
bool RunningEditor::isDialog (const VirtualDisplay::Window& window) const
{
    return window.id != mainWindowId && window.bounds.getWidth() < VirtualDisplay::screenWidth;
}
