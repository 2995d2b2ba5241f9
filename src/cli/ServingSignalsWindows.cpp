#include "cli/ServingSignals.h"

#include <windows.h>

namespace
{
// The event that stops the serving command; one serving command at a time.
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

// The event has a name, so that a program without the console (a script,
// a test) can stop the command as well.
ServingSignals::ServingSignals()
{
    stopEvent = CreateEventW (nullptr, TRUE, FALSE, stopEventName (GetCurrentProcessId()).toWideCharPointer());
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
