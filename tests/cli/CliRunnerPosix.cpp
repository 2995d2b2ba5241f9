/*
 * Runs the command-line tool through the shell from the given folder, with the shell prefix placed
 * before the program. Standard output and error go into two temporary files, which are read into
 * the result and then deleted.
 */
#include "cli/CliRunner.h"

#include <sys/wait.h>

#include <cstdlib>

CliResult runCli (const juce::StringArray& arguments, const juce::File& workingDirectory, const juce::String& shellPrefix)
{
    auto outFile = juce::File::createTempFile ("cli-out");
    auto errFile = juce::File::createTempFile ("cli-err");

    juce::String command;
    command << "cd " << workingDirectory.getFullPathName().quoted ('\'') << " && " << shellPrefix << " "
            << juce::String (PLOVARA_CLI_PATH).quoted ('\'');
    for (const auto& argument : arguments)
        command << " " << argument.replace ("'", "'\\''").quoted ('\'');
    command << " >" << outFile.getFullPathName().quoted ('\'')
            << " 2>" << errFile.getFullPathName().quoted ('\'') << " </dev/null";

    // Standard input comes from /dev/null, so a tool that reads input gets end of file at once and
    // cannot wait.
    const int status = std::system (command.toRawUTF8());

    CliResult result;
    // A tool ended by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    result.out = outFile.loadFileAsString();
    result.err = errFile.loadFileAsString();
    outFile.deleteFile();
    errFile.deleteFile();
    return result;
}
