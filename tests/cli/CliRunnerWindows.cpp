/*
 * Runs the command-line tool on Windows as a child process started directly, with no shell. Its
 * command line is built with the quoting the child's C library undoes. Standard input is opened on
 * NUL, and output and error go to two temporary files through handles the child inherits. The call
 * waits for the child and closes every handle before the files are read, then deletes them.
 */
#include "cli/CliRunner.h"

#include <windows.h>

namespace
{
// One argument as the C library of the started program splits its command
// line back: quoted, with quotes and the backslashes before them escaped.
juce::String quotedArgument (const juce::String& argument)
{
    juce::String quoted ("\"");
    int backslashes = 0;

    for (auto c : argument)
    {
        // Backslashes are only counted here, because how many to write depends on what follows
        // them.
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }

        // Before a quote the backslashes are doubled and one more escapes the quote: a\"b becomes
        // a\\\"b; before any other character they stay as they were, so a\b is left alone.
        quoted << juce::String::repeatedString ("\\", c == '"' ? backslashes * 2 + 1 : backslashes);
        quoted << juce::String::charToString (c);
        backslashes = 0;
    }

    return quoted + juce::String::repeatedString ("\\", backslashes * 2) + "\"";
}

HANDLE inheritableFile (const juce::File& file, DWORD access, DWORD disposition)
{
    // bInheritHandle is TRUE so the handle passes to the child; shared read and write let other
    // opens of the same file succeed while the handle is open.
    SECURITY_ATTRIBUTES inherit { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    return CreateFileW (file.getFullPathName().toWideCharPointer(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}

// Windows has no shell in between: shellPrefix must be empty here.
CliResult runCli (const juce::StringArray& arguments, const juce::File& workingDirectory, const juce::String& shellPrefix)
{
    // The shell prefix is only accepted empty here; in release builds it is ignored.
    jassert (shellPrefix.isEmpty());
    juce::ignoreUnused (shellPrefix);

    auto outFile = juce::File::createTempFile ("cli-out");
    auto errFile = juce::File::createTempFile ("cli-err");

    juce::String commandLine = quotedArgument (PLOVARA_CLI_PATH);
    for (const auto& argument : arguments)
        commandLine << " " << quotedArgument (argument);

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    // Without this flag the three standard handles set below would not be used.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritableFile (juce::File ("NUL"), GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritableFile (outFile, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritableFile (errFile, GENERIC_WRITE, CREATE_ALWAYS);

    PROCESS_INFORMATION process {};
    std::wstring line (commandLine.toWideCharPointer());
    CliResult result;

    // Inheriting handles must be TRUE, or the child would not get the redirected files.
    if (CreateProcessW (nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        workingDirectory.getFullPathName().toWideCharPointer(), &startup, &process))
    {
        // The wait lets the output files be complete before they are read.
        WaitForSingleObject (process.hProcess, INFINITE);
        DWORD exitCode = 0;
        if (GetExitCodeProcess (process.hProcess, &exitCode))
            result.exitCode = (int) exitCode;
        CloseHandle (process.hThread);
        CloseHandle (process.hProcess);
    }

    // The test's copies of the handles are closed in every case, even when the start failed, so
    // the temporary files can be read and deleted.
    for (auto handle : { startup.hStdInput, startup.hStdOutput, startup.hStdError })
        CloseHandle (handle);

    result.out = outFile.loadFileAsString();
    result.err = errFile.loadFileAsString();
    outFile.deleteFile();
    errFile.deleteFile();
    return result;
}
