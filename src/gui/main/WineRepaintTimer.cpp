/*
 * Checks for Wine when it is constructed and, only when it finds it, runs a 60 Hz timer that
 * forces out the pending repaints of every window peer; on other systems isRunningUnderWine is
 * false and the timer never starts.
 */
#include "gui/main/WineRepaintTimer.h"

#if JUCE_WINDOWS
 #include <windows.h>
#endif

WineRepaintTimer::WineRepaintTimer()
{
    if (isRunningUnderWine())
        startTimerHz (60);
}

bool WineRepaintTimer::isRunningUnderWine()
{
   #if JUCE_WINDOWS
    // Wine's system library exports its version; Windows' does not.
    const auto ntdll = GetModuleHandleW (L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
   #else
    return false;
   #endif
}

void WineRepaintTimer::timerCallback()
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
