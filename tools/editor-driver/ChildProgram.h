#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/types.h>

// A program started with its own arguments, working folder and variables
// (on top of this process's environment), its standard error kept in a
// file; killed when still running at the end.
class ChildProgram
{
public:
    ChildProgram (const juce::StringArray& arguments, const juce::File& workingFolder, const juce::File& errorLog,
                  const juce::StringPairArray& variables = {});
    ~ChildProgram();

    bool isStarted() const { return pid != 0; }
    pid_t getPid() const { return pid; }

    void sendSignal (int signalNumber) const;

    // The exit code once the program ended within the time (-signal when a
    // signal ended it); nothing while it still runs.
    std::optional<int> waitForExit (int timeoutMs);
    bool isRunning();

private:
    pid_t pid = 0;
    std::optional<int> exitCode;
};
