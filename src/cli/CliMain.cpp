/*
 * Entry point of the command-line tool: main sets up JUCE, the resource texts and console message
 * boxes, then runTool pulls the global options out of the arguments wherever they stand, checks
 * them, answers --version and --help itself and otherwise finds the named command. The command
 * gets a CliContext with only its own arguments, and runWithVirtualState wraps the run so an
 * emulated device can be loaded from and saved to a state file. The singletons taken in main are
 * released after runTool returns, and its status becomes the exit status.
 */
#include "app/CommandLine.h"
#include "app/Exception.h"
#include "app/Version.h"
#include "cli/CliCommand.h"
#include "data/AudioBuffer.h"
#include "data/SwapFolder.h"
#include "device/virtual/VirtualPlovaraState.h"
#include "resources/ConsoleMessageBoxes.h"
#include "resources/CZQVResource.h"
#include "resources/ResourceLanguage.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

#ifdef _WIN32
 #include <fcntl.h>
 #include <io.h>
 #include <windows.h>
#endif

namespace
{
// Options that may stand before or after the command name.
struct GlobalOptions
{
    bool json = false;
    bool help = false;
    bool version = false;
    juce::String device;
    // True when --device was the last argument, so no value followed it; runTool turns this into a
    // usage error.
    bool deviceMissing = false;
    juce::String virtualState;
    bool virtualStateMissing = false;
};

// Scans every argument once; whatever is not a global option keeps its order in the returned list,
// so the command name and its arguments may be mixed with options.
juce::StringArray takeGlobalOptions (const juce::StringArray& all, GlobalOptions& options)
{
    juce::StringArray rest;

    for (int i = 0; i < all.size(); ++i)
    {
        const auto& argument = all[i];

        if (argument == "--device")
        {
            options.deviceMissing = i + 1 >= all.size();
            // The value is the next argument whatever it looks like, so "--device --json" takes
            // "--json" as the device; past the end it is an empty string and deviceMissing is set.
            options.device = all[++i];
        }
        else if (argument.startsWith ("--device="))
            options.device = argument.fromFirstOccurrenceOf ("=", false, false);
        else if (argument == "--virtual-state")
        {
            options.virtualStateMissing = i + 1 >= all.size();
            options.virtualState = all[++i];
        }
        else if (argument.startsWith ("--virtual-state="))
            options.virtualState = argument.fromFirstOccurrenceOf ("=", false, false);
        else if (argument == "--json")
            options.json = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else
            rest.add (argument);
    }
    return rest;
}

void printOverview (std::ostream& stream, const std::vector<std::unique_ptr<CliCommand>>& commands)
{
    stream << "plovara-cli " << Version::text << ": the Plovara editor's command-line tool\n\n"
           << "usage: plovara-cli [--json] [--device DEVICE] COMMAND [ARGUMENTS]\n"
           << "       plovara-cli COMMAND --help\n"
           << "       plovara-cli --version\n\n"
           << "Global options (before or after the command):\n"
           << "  --json     print results as one JSON object on standard output\n"
           << "  --device usb|virtual|socket:PATH\n"
           << "             the device to talk to (default usb, or the PLOVARA_DEVICE\n"
           << "             environment variable); virtual is an emulated Plovara of the\n"
           << "             tool's own, socket:PATH one served by 'virtual-device'\n"
           << "  --virtual-state FILE.plvr_all\n"
           << "             with --device virtual: the emulated Plovara's memory, read\n"
           << "             from FILE when it exists and written back to it when the\n"
           << "             command succeeds\n\n"
           << "Commands:\n";

    // The summaries line up one space after the longest name.
    int nameWidth = 0;
    // The width is the longest name plus two: a longest name of 8 characters pads every name to
    // 10.
    for (auto& command : commands)
        nameWidth = juce::jmax (nameWidth, command->getName().length() + 2);

    for (auto& command : commands)
        stream << "  " << command->getName().paddedRight (' ', nameWidth).toStdString()
               << command->getSummary().toStdString() << "\n";

    stream << "\nExit status: 0 success, 1 the operation failed, 2 usage error.\n";
}

CliCommand* findCommand (const std::vector<std::unique_ptr<CliCommand>>& commands, const juce::String& name)
{
    for (auto& command : commands)
        if (command->getName() == name)
            return command.get();

    return nullptr;
}

// Runs the command; with a state file for the emulated device, the device
// starts from the file (when there is one) and the file takes its memory
// once the command has succeeded.
int runWithVirtualState (CliCommand& command, CliContext& context, const juce::String& statePath)
{
    if (statePath.isEmpty())
        return command.run (context);

    // A relative path is taken from the working directory.
    const auto stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (statePath);
    // The device is made before the command runs, even when no file exists yet, so the command
    // always starts from a newly made emulated device.
    context.virtualDevice = std::make_shared<VirtualPlovara>();

    try
    {
        if (stateFile.existsAsFile())
            VirtualPlovaraState::loadFromFile (*context.virtualDevice, stateFile);

        const int status = command.run (context);

        // The file is written only on success, so a failed command leaves any earlier state file
        // as it was; a failed write turns success into a failure status.
        if (status == CliExit::success && ! VirtualPlovaraState::saveToFile (*context.virtualDevice, stateFile))
            return CliReport::failure (context, "Error_FileFailedToOpenToSave");

        return status;
    }
    catch (const Exception& e)
    {
        // An Exception from loading the state or from the command becomes a reported failure under
        // its message key; other exceptions pass on.
        return CliReport::failure (context, e.getMessageKey());
    }
}

int runTool (const juce::StringArray& arguments)
{
    const auto commands = createCliCommands();

    GlobalOptions options;
    // The environment variable gives the default before parsing, so a --device option overrides
    // it.
    options.device = juce::SystemStats::getEnvironmentVariable ("PLOVARA_DEVICE", "usb");
    auto rest = takeGlobalOptions (arguments, options);

    const auto usageError = [&options] (const juce::String& message)
    {
        // With --json the error appears as JSON on standard output and still as text on standard
        // error.
        if (options.json)
            CliReport::printJsonError (std::cout, CliReport::usageErrorName, message);

        std::cerr << "plovara-cli: " << message << "\n";
        return CliExit::usage;
    };

    if (options.deviceMissing)
        return usageError ("--device needs usb, virtual or socket:PATH");

    if (options.virtualStateMissing)
        return usageError ("--virtual-state needs a FILE");

    if (options.virtualState.isNotEmpty() && options.device != "virtual")
        return usageError ("--virtual-state goes with --device virtual only");

    // --version answers only when no command is named; with a command it is ignored and the
    // command runs.
    if (options.version && rest.isEmpty())
    {
        std::cout << "plovara-cli " << Version::text << std::endl;
        return CliExit::success;
    }

    if (rest.isEmpty() && options.help)
    {
        printOverview (std::cout, commands);
        return CliExit::success;
    }

    auto* command = rest.isEmpty() ? nullptr : findCommand (commands, rest[0]);

    if (command == nullptr)
    {
        // The overview goes to standard error, so with --json standard output holds only the JSON
        // error line.
        const auto status = usageError (rest.isEmpty() ? juce::String ("a COMMAND is needed")
                                                       : "unknown command '" + rest[0] + "'");
        std::cerr << "\n";
        printOverview (std::cerr, commands);
        return status;
    }

    // --help before or after a command name prints that command's usage instead of running it.
    if (options.help)
    {
        std::cout << command->getUsage() << std::endl;
        return CliExit::success;
    }

    // Drops the command name so the command sees only its own arguments.
    rest.remove (0);
    CliContext context { rest, options.json, options.device, std::cout, std::cerr };
    return runWithVirtualState (*command, context, options.virtualState);
}
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    AudioBufferIdManager::getInstance();

   #ifdef SIGXFSZ
    // A file size limit makes a write fail (and the old file stay) instead
    // of ending the tool with a temporary file left behind.
    std::signal (SIGXFSZ, SIG_IGN);
   #endif
   #ifdef _WIN32
    // What the tool prints is UTF-8, paths included, with the same line ends
    // as everywhere else: its output is the same bytes on every system.
    SetConsoleOutputCP (CP_UTF8);
    // Binary mode stops the C runtime from turning "\n" into "\r\n".
    _setmode (_fileno (stdout), _O_BINARY);
    _setmode (_fileno (stderr), _O_BINARY);
   #endif
    SwapFolder::clearStaleFolders();

    // The tool speaks English; message boxes raised on the way go to standard error.
    ResourceLanguage::choose (ResourceLanguage::english);
    CZQVResource::getInstance();
    ConsoleMessageBoxes messageBoxes (std::cerr);
    ScopedMessageBoxes installedMessageBoxes (messageBoxes);

    // runTool runs while the console message boxes are installed, so boxes raised by commands
    // reach standard error.
    const int status = runTool (CommandLine::programArguments (argc, argv));

    // The singletons are released after the command, the resource texts first and the buffer
    // identifiers last.
    CZQVResource::releaseInstance();
    AudioBufferIdManager::releaseInstance();
    return status;
}
