#include "cli/InterruptCatcher.h"

#include <windows.h>

#include <atomic>

namespace
{
std::atomic<bool> interruptRequested { false };

// Runs on a thread the system starts for the event.
BOOL WINAPI requestInterrupt (DWORD event)
{
    switch (event)
    {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            interruptRequested = true;
            return TRUE;
        default:
            return FALSE;
    }
}
}

// The system keeps a list of handlers: this one goes on top and comes off
// again, so there is nothing else to restore.
struct InterruptCatcher::Previous {};

InterruptCatcher::InterruptCatcher()
{
    interruptRequested = false;
    SetConsoleCtrlHandler (requestInterrupt, TRUE);
}

InterruptCatcher::~InterruptCatcher()
{
    SetConsoleCtrlHandler (requestInterrupt, FALSE);
}

bool InterruptCatcher::wasInterrupted() const
{
    return interruptRequested;
}
