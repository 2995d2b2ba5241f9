/*
 * Starts a program with posix_spawn and follows it by its pid. Its standard output goes to
 * /dev/null, its standard error is appended to a log, and its environment is this process's own
 * with the given variables overriding it. waitForExit polls waitpid and keeps the first exit code,
 * so later calls and isRunning return that code without reaping again. A pid of 0 marks a program
 * that never started. The destructor kills and reaps a program that is still running.
 */
#include "ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
// This process's environment with the variables set over it.
juce::StringArray environmentWith (const juce::StringPairArray& variables)
{
    juce::StringArray entries;

    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const auto text = juce::String::fromUTF8 (*entry);
        // A variable already in the environment is dropped when the given ones name it, so each
        // name appears once, with the given value: HOME=/a here and HOME=/b given leaves only
        // HOME=/b.
        if (! variables.getAllKeys().contains (text.upToFirstOccurrenceOf ("=", false, false)))
            entries.add (text);
    }

    for (auto& key : variables.getAllKeys())
        entries.add (key + "=" + variables[key]);

    return entries;
}

std::vector<char*> pointersTo (const juce::StringArray& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back (const_cast<char*> (text.toRawUTF8()));
    // The null ends the array, as argv and envp must. The pointers point into the strings of
    // texts, so those strings must outlive the vector.
    pointers.push_back (nullptr);
    return pointers;
}
}

ChildProgram::ChildProgram (const juce::StringArray& arguments, const juce::File& workingFolder, const juce::File& errorLog,
                            const juce::StringPairArray& variables)
{
    auto argv = pointersTo (arguments);
    // Held in a named variable because envp points into its strings until posix_spawn returns.
    const auto environment = environmentWith (variables);
    auto envp = pointersTo (environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addchdir_np (&actions, workingFolder.getFullPathName().toRawUTF8());
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, errorLog.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND, 0644);

    // argv[0] is used as a path and not searched in PATH. On failure, pid 0 marks the program as
    // not started.
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;

    posix_spawn_file_actions_destroy (&actions);
}

ChildProgram::~ChildProgram()
{
    if (isRunning())
    {
        kill (pid, SIGKILL);
        // Reaps the killed program so that no zombie is left.
        waitForExit (5000);
    }
}

void ChildProgram::sendSignal (int signalNumber) const
{
    if (pid != 0)
        kill (pid, signalNumber);
}

std::optional<int> ChildProgram::waitForExit (int timeoutMs)
{
    if (exitCode.has_value() || pid == 0)
        return exitCode;

    // A negative timeout counts as 0. With 0, end is now, so waitpid is checked once and nothing
    // is returned while the program runs; isRunning relies on this.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    for (;;)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            // A program ended by SIGKILL gives -9.
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
            return exitCode;
        }

        if (juce::Time::getMillisecondCounter() >= end)
            return {};

        juce::Thread::sleep (10);
    }
}

bool ChildProgram::isRunning()
{
    return pid != 0 && ! waitForExit (0).has_value();
}
