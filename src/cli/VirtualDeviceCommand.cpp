/*
 * Serves an emulated device on a local socket until a stop signal arrives, keeping its memory in
 * an optional state file. run parses the command line into Options, builds a shared VirtualPlovara
 * with the chosen faults, and loads the state file or the demo banks. It sets up ServingSignals
 * before VirtualDeviceServer starts its thread, then waits on the signals: each save request
 * writes the memory and serving goes on, while any other request stops the server. The exit status
 * is that of the final save, or success without a state file.
 */
#include "app/Exception.h"
#include "cli/CliCommand.h"
#include "cli/ServingSignals.h"
#include "device/virtual/DemoBanks.h"
#include "device/virtual/VirtualDeviceServer.h"
#include "device/virtual/VirtualPlovaraState.h"

#include <ostream>

namespace
{
// Serves an emulated Plovara on a socket until interrupted.
class VirtualDeviceCommand : public CliCommand
{
public:
    juce::String getName() const override { return "virtual-device"; }
    juce::String getSummary() const override { return "serve an emulated Plovara on a socket"; }
    juce::String getUsage() const override
    {
        return "usage: plovara-cli virtual-device --socket PATH [--state FILE.plvr_all] [--demo] [--reply-delay MS]\n"
               "                                  [--unplug-after-bytes N] [--stop-answering-after N]\n"
               "                                  [--not-ready] [--protect] [--corrupt-stored-byte]\n\n"
               "Serves an emulated Plovara on a local socket at PATH until interrupted\n"
               "(SIGINT or SIGTERM; on Windows Ctrl+C, or the event\n"
               "Local\\PlovaraStopServing-<process id>). Other runs of the tool and the\n"
               "editor reach it with --device socket:PATH. The device starts in its\n"
               "initial state, or with the memory kept in FILE when FILE exists; when\n"
               "interrupted it writes its memory to FILE, and SIGUSR1 (not on Windows)\n"
               "writes it at once and goes on serving.\n"
               "--demo fills the banks with the editor's demo sounds, patterns and\n"
               "effects when FILE does not exist (or without --state). --reply-delay\n"
               "makes every reply of the device come MS milliseconds late, as a slow\n"
               "device would.\n\n"
               "Faults, for trying out how the program copes:\n"
               "  --unplug-after-bytes N   the connection drops once the device sent N more\n"
               "                           bytes (replies and bulk data; once only)\n"
               "  --stop-answering-after N the device sends N more replies (its answer to\n"
               "                           the inquiry too), then none\n"
               "  --not-ready              every request and write is answered \"not ready\",\n"
               "                           as while the device shows its write page\n"
               "  --protect                memory protect is on: writes are refused (a global\n"
               "                           setting, which FILE keeps)\n"
               "  --corrupt-stored-byte    the next item the device stores (audio, a pattern,\n"
               "                           parameters, the effect or the global data) keeps\n"
               "                           one byte wrong; once only";
    }

    int run (CliContext& context) override
    {
        Options options;

        if (! takeOptions (context.arguments, options))
            return CliReport::usageError (context, *this, "virtual-device takes --socket PATH and the options of its --help");

        const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
        const auto path = workingDirectory.getChildFile (options.socketPath).getFullPathName();
        // An empty juce::File stands for no --state; the loop and the final save compare against
        // it.
        const auto stateFile = options.statePath.isEmpty() ? juce::File() : workingDirectory.getChildFile (options.statePath);
        // Shared because the server holds the same device that this thread later saves.
        auto device = std::make_shared<VirtualPlovara>();
        device->setFaults (options.faults);

        try
        {
            // A state file that is named but does not exist yet is no error: the device starts
            // from the demo banks or its initial state, and the file is created on the first save.
            if (stateFile.existsAsFile())
                VirtualPlovaraState::loadFromFile (*device, stateFile);
            else if (options.demo)
                DemoBanks::fill (*device);

            // Protect is a switch of the global data, so it goes on over the kept memory.
            if (options.protect)
                device->setMemoryProtect (true);
        }
        catch (const Exception& e)
        {
            return CliReport::failure (context, e.getMessageKey());
        }

        // Before the server's thread starts: the signals come to this one.
        ServingSignals signals;
        VirtualDeviceServer server (device, path);

        // A server that cannot start is reported with the key used for an unusable port.
        if (! server.start())
            return CliReport::failure (context, "Error_UsbPortInvalid");

        context.err << "Serving a virtual Plovara on " << path.toStdString() << std::endl;

        // A failed save during serving is reported by saveState but does not end the loop; only
        // the success message depends on it.
        while (signals.wait() == ServingSignals::Request::saveState)
            if (stateFile != juce::File() && saveState (context, *device, stateFile) == CliExit::success)
                context.err << "Memory written to " << stateFile.getFullPathName().toStdString() << std::endl;

        server.stop();
        // The server is stopped before the last save, and this save's exit status becomes the
        // command's.
        return stateFile == juce::File() ? CliExit::success : saveState (context, *device, stateFile);
    }

private:
    struct Options
    {
        juce::String socketPath, statePath;
        VirtualPlovara::Faults faults;
        bool protect = false;
        bool demo = false;
    };

    // A count of the command line, or -1 when the text is none.
    static int countOf (const juce::String& text)
    {
        // Nine digits at most keep getIntValue within int range: "12" gives 12, while "", "-5"
        // (the minus is no digit) and a ten-digit "1234567890" give -1, which every numeric option
        // refuses.
        return text.isNotEmpty() && text.length() <= 9 && text.containsOnly ("0123456789") ? text.getIntValue() : -1;
    }

    // The four flags take no value; every other argument is taken as an option followed by its
    // value, so a stray pair such as "x y" is read as option x and fails. A repeated option keeps
    // its last value.
    static bool takeOptions (const juce::StringArray& arguments, Options& options)
    {
        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& option = arguments[i];

            if (option == "--not-ready")
            {
                options.faults.notReady = true;
                continue;
            }

            if (option == "--protect")
            {
                options.protect = true;
                continue;
            }

            if (option == "--demo")
            {
                options.demo = true;
                continue;
            }

            if (option == "--corrupt-stored-byte")
            {
                options.faults.corruptNextStore = true;
                continue;
            }

            // An option in the last place has no value to take.
            if (i + 1 >= arguments.size())
                return false;

            const auto& value = arguments[++i];
            // Computed for every value, though only the three numeric options use it.
            const int count = countOf (value);

            if (option == "--socket")
                options.socketPath = value;
            else if (option == "--state")
                options.statePath = value;
            else if (option == "--reply-delay" && count >= 0 && count <= 99999)
                options.faults.replyDelayMs = count;
            else if (option == "--unplug-after-bytes" && count >= 0)
                options.faults.unplugAfterBytes = count;
            else if (option == "--stop-answering-after" && count >= 0)
                options.faults.repliesUntilSilent = count;
            else
                return false;
        }

        // --socket is the only required option.
        return options.socketPath.isNotEmpty();
    }

    // Returns an exit status: success, the key for a file that failed to open when saveToFile
    // returns false, or the key of a thrown exception, each failure already reported.
    static int saveState (CliContext& context, const VirtualPlovara& device, const juce::File& stateFile)
    {
        try
        {
            if (VirtualPlovaraState::saveToFile (device, stateFile))
                return CliExit::success;

            return CliReport::failure (context, "Error_FileFailedToOpenToSave");
        }
        catch (const Exception& e)
        {
            return CliReport::failure (context, e.getMessageKey());
        }
    }
};

const CliRegistration registration ([]() -> std::unique_ptr<CliCommand> { return std::make_unique<VirtualDeviceCommand>(); });
}
