#include "cli/ServingSignals.h"

#include <csignal>
#include <pthread.h>

// The signals are blocked, so that they wait for sigwait; threads started
// afterwards inherit the blocked mask.
struct ServingSignals::Waiting
{
    sigset_t signals;
};

ServingSignals::ServingSignals()
    : waiting (std::make_unique<Waiting>())
{
    sigemptyset (&waiting->signals);
    sigaddset (&waiting->signals, SIGINT);
    sigaddset (&waiting->signals, SIGTERM);
    sigaddset (&waiting->signals, SIGUSR1);
    pthread_sigmask (SIG_BLOCK, &waiting->signals, nullptr);
}

ServingSignals::~ServingSignals() = default;

ServingSignals::Request ServingSignals::wait()
{
    int received = 0;
    return sigwait (&waiting->signals, &received) == 0 && received == SIGUSR1 ? Request::saveState : Request::stop;
}
