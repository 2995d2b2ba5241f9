#pragma once

#include <memory>

// While it exists, Ctrl+C, a termination request and a closed terminal
// (SIGINT, SIGTERM, SIGHUP; on Windows the console's Ctrl+C, Ctrl+Break and
// close events) are noted instead of ending the tool, so that the work in
// progress can be cancelled and cleaned up; the command then fails.
class InterruptCatcher
{
public:
    InterruptCatcher();
    ~InterruptCatcher();

    InterruptCatcher (const InterruptCatcher&) = delete;
    InterruptCatcher& operator= (const InterruptCatcher&) = delete;

    bool wasInterrupted() const;

private:
    // The handlers that were there before.
    struct Previous;
    std::unique_ptr<Previous> previous;
};
