/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that only sets a flag, keeps the handlers it
 * replaced, and puts them back in the destructor; wasInterrupted reads the flag.
 */
#include "cli/InterruptCatcher.h"

#include <csignal>
#include <iterator>

namespace
{
constexpr int caught[] = { SIGINT, SIGTERM, SIGHUP };
volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void requestInterrupt (int)
{
    interruptRequested = 1;
}
}

struct InterruptCatcher::Previous
{
    struct sigaction actions[std::size (caught)] {};
};

InterruptCatcher::InterruptCatcher()
    : previous (std::make_unique<Previous>())
{
    // Cleared on construction, so an interrupt noted by an earlier catcher does not cancel this
    // one's work.
    interruptRequested = 0;

    struct sigaction action {};
    action.sa_handler = requestInterrupt;
    sigemptyset (&action.sa_mask);

    for (size_t i = 0; i < std::size (caught); ++i)
        sigaction (caught[i], &action, &previous->actions[i]);
}

InterruptCatcher::~InterruptCatcher()
{
    for (size_t i = 0; i < std::size (caught); ++i)
        sigaction (caught[i], &previous->actions[i], nullptr);
}

bool InterruptCatcher::wasInterrupted() const
{
    return interruptRequested != 0;
}
