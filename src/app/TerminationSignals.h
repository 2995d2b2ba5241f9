#pragma once

// Requests to quit from outside the program: SIGTERM and SIGINT on POSIX
// systems; on Windows the console's Ctrl+C, Ctrl+Break and close events.
// The handlers only raise a flag, which is all a signal handler may safely
// do; the message thread polls it and quits as the window's close button
// does.
namespace TerminationSignals
{
    // Replaces the handlers of those signals.
    void install();

    // Whether a signal arrived since the last call; clears the request.
    // Any thread.
    bool takeRequest();
}
