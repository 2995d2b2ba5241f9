/*
 * Linux side of the loop waker. It makes a non-blocking pipe and registers its read end with the
 * framework's Linux event loop. Each wake writes one byte, which ends the loop's wait; the
 * callback then drains the pipe.
 */
#include "gui/main/EventLoopWaker.h"

#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <unistd.h>

EventLoopWaker::EventLoopWaker()
{
    int ends[2];
    // If the pipe fails, both ends stay -1, and wake and the destructor do nothing.
    if (pipe2 (ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];

    juce::LinuxEventLoop::registerFdCallback (readEnd, [] (int fd)
    {
        char bytes[64];
        while (read (fd, bytes, sizeof (bytes)) > 0) {}
    });
}

EventLoopWaker::~EventLoopWaker()
{
    if (readEnd < 0)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    close (readEnd);
    close (writeEnd);
}

void EventLoopWaker::wake()
{
    if (writeEnd < 0)
        return;

    const char byte = 1;
    [[maybe_unused]] const auto written = write (writeEnd, &byte, 1);
}
