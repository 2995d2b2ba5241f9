/*
 * Starts a private Xvfb server, learns its display number through a pipe, exports that number as
 * DISPLAY and keeps one Xlib connection open. The other methods use that connection to list
 * top-level windows, read screen pixels and send test-extension clicks. Construction can stop
 * early at several steps, and isRunning reports only whether the connection opened. The destructor
 * closes the connection first, then terminates and reaps the server. Both waits poll the window
 * list every 5 ms through waitUntil.
 */
#include "VirtualDisplay.h"

#include "Waiting.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawnp so that Xvfb inherits this process's environment as it is before DISPLAY
// is set.
extern char** environ;

namespace
{
Display* xDisplay (void* connection)
{
    return static_cast<Display*> (connection);
}

// Windows come and go between listing them and asking about them; such a
// request fails, and the window is then taken as gone (the default handler
// would end the process).
int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}

// The display number Xvfb writes to the pipe once it accepts connections.
juce::String readDisplayNumber (int fd)
{
    juce::String number;
    char c = 0;

    // Reads one byte at a time and stops at a newline, at end of file or on a read error, so a
    // server that exits without writing yields an empty string.
    while (read (fd, &c, 1) == 1 && c != '\n')
        number << c;

    return number;
}

juce::String textProperty (Display* display, ::Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    juce::String text;

    // Asks for at most 1024 32-bit units from offset 0, so longer values are cut. Only 8-bit data
    // is decoded, and for that format count is a byte count. Any other format leaves the text
    // empty, but the returned data is still freed below.
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                            &remaining, &data) == Success && data != nullptr && format == 8)
        text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);

    if (data != nullptr)
        XFree (data);

    return text;
}

// The framework names its windows in UTF-8, in either property.
juce::String windowName (Display* display, ::Window window)
{
    // Interned again on every call; with False the atom is created if the server does not know it
    // yet.
    const Atom netName = XInternAtom (display, "_NET_WM_NAME", False);
    const auto name = textProperty (display, window, netName);
    // Falls back to WM_NAME when _NET_WM_NAME is absent, not 8-bit, or empty.
    return name.isNotEmpty() ? name : textProperty (display, window, XA_WM_NAME);
}
}

VirtualDisplay::VirtualDisplay()
{
    int fds[2];
    if (pipe (fds) != 0)
        return;

    // Xvfb's -displayfd takes a descriptor number, and the child keeps fds[1] because the file
    // actions close only fds[0] in it.
    const auto fdText = juce::String (fds[1]);
    const auto screen = juce::String (screenWidth) + "x" + juce::String (screenHeight) + "x24";
    const char* arguments[] = { "Xvfb", "-displayfd", fdText.toRawUTF8(), "-screen", "0", screen.toRawUTF8(),
                                "-nolisten", "tcp", "-noreset", nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawnp looks Xvfb up on PATH, and Xvfb's stdout and stderr go to /dev/null.
    const bool started = posix_spawnp (&serverPid, "Xvfb", &actions, nullptr, const_cast<char**> (arguments), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    // The parent must drop its own write end before reading. Otherwise a server that dies before
    // writing would leave the read below blocked forever instead of seeing end of file.
    close (fds[1]);

    if (! started)
    {
        // Zero tells the destructor there is no process to kill or reap.
        serverPid = 0;
        close (fds[0]);
        return;
    }

    const auto number = readDisplayNumber (fds[0]);
    close (fds[0]);

    // The server is left running here and serverPid stays set, so the destructor still stops it;
    // connection stays null and isRunning is false.
    if (number.isEmpty())
        return;

    name = ":" + number;
    // Overwrites any existing DISPLAY, so programs spawned from now on connect to this server.
    setenv ("DISPLAY", name.toRawUTF8(), 1);
    XSetErrorHandler (ignoreXErrors);
    connection = XOpenDisplay (name.toRawUTF8());
}

VirtualDisplay::~VirtualDisplay()
{
    if (connection != nullptr)
        XCloseDisplay (xDisplay (connection));

    if (serverPid != 0)
    {
        // waitpid blocks until the server has exited, so the display is reaped before the object
        // is gone.
        kill (serverPid, SIGTERM);
        int status = 0;
        waitpid (serverPid, &status, 0);
    }
}

std::vector<VirtualDisplay::Window> VirtualDisplay::visibleWindows() const
{
    std::vector<Window> windows;
    if (connection == nullptr)
        return windows;

    auto* display = xDisplay (connection);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (! XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count))
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        // A window that vanished since the listing fails here, with the error swallowed by
        // ignoreXErrors, and is skipped. Only IsViewable windows, which are mapped with all
        // ancestors mapped, are kept. x and y are relative to the root because the root is their
        // parent.
        if (XGetWindowAttributes (display, children[i], &attributes) && attributes.map_state == IsViewable)
            windows.push_back ({ children[i], windowName (display, children[i]),
                                 { attributes.x, attributes.y, attributes.width, attributes.height } });
    }

    if (children != nullptr)
        XFree (children);

    return windows;
}

VirtualDisplay::Window VirtualDisplay::waitForWindow (const juce::String& nameContains, int timeoutMs) const
{
    Window found;
    // Every match overwrites found, so when several windows match, the last one in the list is
    // returned.
    const bool came = waitUntil ([&] {
        for (auto& window : visibleWindows())
            if (window.name.contains (nameContains))
                found = window;
        return found.id != 0;
    }, timeoutMs, 5);

    // The settle pause is taken only when a window came, so a timeout returns without extra delay.
    if (came)
        juce::Thread::sleep (settleMs);
    return found;
}

bool VirtualDisplay::waitUntilGone (unsigned long windowId, int timeoutMs) const
{
    return waitUntil ([&] {
        const auto windows = visibleWindows();
        // True at the first poll if the id is not among the viewable windows, including when it
        // was never there.
        return std::none_of (windows.begin(), windows.end(), [&] (auto& w) { return w.id == windowId; });
    }, timeoutMs, 5);
}

juce::Image VirtualDisplay::capture (juce::Rectangle<int> area) const
{
    // Clipped to the screen before XGetImage. For example {1200, 1000, 200, 100} becomes {1200,
    // 1000, 80, 24}, and an area wholly off screen becomes empty and returns an invalid image.
    area = area.getIntersection ({ 0, 0, screenWidth, screenHeight });
    if (connection == nullptr || area.isEmpty())
        return {};

    auto* display = xDisplay (connection);
    XImage* pixels = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        // The BitmapData lives in its own block so its writes are committed to the image before it
        // is returned.
        juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                bitmap.setPixelColour (x, y, juce::Colour ((juce::uint32) XGetPixel (pixels, x, y) | 0xff000000u));
    }

    XDestroyImage (pixels);
    return image;
}

bool VirtualDisplay::clickAt (juce::Point<int> screenPoint) const
{
    if (connection == nullptr)
        return false;

    auto* display = xDisplay (connection);
    // Screen -1 means the screen the pointer is on now.
    XTestFakeMotionEvent (display, -1, screenPoint.x, screenPoint.y, CurrentTime);
    XTestFakeButtonEvent (display, Button1, True, CurrentTime);
    // The sync makes the press reach the server before the 30 ms hold; the second sync below does
    // the same for the release.
    XSync (display, False);
    juce::Thread::sleep (30);
    XTestFakeButtonEvent (display, Button1, False, CurrentTime);
    XSync (display, False);
    return true;
}
