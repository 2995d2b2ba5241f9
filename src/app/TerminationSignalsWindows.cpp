#include "app/TerminationSignals.h"

#include <windows.h>

#include <atomic>

namespace
{
std::atomic<bool> requested { false };

// Runs on a thread the system starts for the event. A close event ends the
// process when the handler returns, so the flag is all it can do then too.
BOOL WINAPI requestTermination (DWORD event)
{
    switch (event)
    {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            requested.store (true);
            return TRUE;
        default:
            return FALSE;
    }
}
}

void TerminationSignals::install()
{
    SetConsoleCtrlHandler (requestTermination, TRUE);
}

bool TerminationSignals::takeRequest()
{
    return requested.exchange (false);
}
