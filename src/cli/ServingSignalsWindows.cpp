#include "cli/ServingSignals.h"

#include <windows.h>

namespace
{
// The event the console handler sets; one serving command at a time.
HANDLE stopEvent = nullptr;

BOOL WINAPI requestStop (DWORD event)
{
    switch (event)
    {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            SetEvent (stopEvent);
            return TRUE;
        default:
            return FALSE;
    }
}
}

struct ServingSignals::Waiting {};

ServingSignals::ServingSignals()
{
    stopEvent = CreateEventW (nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler (requestStop, TRUE);
}

ServingSignals::~ServingSignals()
{
    SetConsoleCtrlHandler (requestStop, FALSE);
    CloseHandle (stopEvent);
    stopEvent = nullptr;
}

ServingSignals::Request ServingSignals::wait()
{
    WaitForSingleObject (stopEvent, INFINITE);
    return Request::stop;
}
