/*
 * Lets each device command run one session against the device that --device names and report its
 * outcome once. runSession opens the connection, hands the session to the connection's manager and
 * turns the message loop until the session's thread stops, drawing the progress bar and turning a
 * first Ctrl+C into a cancel. It then calls the caller's callback while the session still exists.
 * run builds on it, printing the command's Outcome or, through reportFailure, a Failure as text or
 * JSON. The file helpers turn failures into message keys or Exceptions, so a failing Finish
 * callback ends up as a Failure too.
 */
#include "cli/DeviceCommand.h"
#include "cli/SampleFileTool.h"

#include "app/Exception.h"
#include "cli/Describe.h"
#include "cli/InterruptCatcher.h"
#include "cli/ProgressBar.h"
#include "data/Data.h"
#include "data/DataFile.h"
#include "device/sessions/DeviceConnection.h"
#include "device/sessions/ItemSession.h"
#include "device/sessions/ItemSession.h"
#include "device/sessions/VerifiedWrite.h"
#include "files/DataFileAccess.h"

#include <atomic>
#include <ostream>

namespace DeviceCommand
{
namespace
{
// The string table's text for a job the user cancelled.
const juce::String cancelledKey ("ThreadRunningSampleImporter_Canceled");

// The session's own report of its end; the manager relays it too, but only
// through the message loop.
struct FinishRecorder : UsbSessionListener
{
    // The recorder only cares about the session's end, so the other notifications are ignored.
    void sessionStarted (UsbSession*) override {}
    void sessionProgress (UsbSession*, double) override {}
    void sessionStatus (UsbSession*, const juce::String&) override {}
    void sessionFinished (UsbSession*, bool success) override { succeeded = success; }

    // Starts false, so a session that never reports its end counts as failed.
    std::atomic<bool> succeeded { false };
};

// The session's progress; an item session's own progress only moves at its
// end, so the bar follows its bulk data until then.
double progressOf (const UsbSession& session)
{
    // Only an item session has transfer progress of its own; any other session reports getProgress
    // unchanged.
    auto* item = dynamic_cast<const ItemSession*> (&session);
    const double own = session.getProgress();
    // For example, an item session at own progress 0.0 whose bulk data is 40% through shows 0.4.
    // Once own progress reaches 1.0, that value is used as it is.
    return item != nullptr && own < 1.0 ? std::max (own, item->getTransferProgress()) : own;
}

// Runs the session to its end while the message loop turns (receive
// sessions hand work to it); answers whether the user cancelled it.
bool runToEnd (CliContext& context, UsbSessionManager& manager, UsbSession& session)
{
    const InterruptCatcher interrupts;
    ProgressBar bar (context.err);
    bool cancelled = false;

    while (session.isThreadRunning())
    {
        // Each pass runs the message loop for up to 20 ms, so the bar and the Ctrl+C check are
        // refreshed about that often while the session hands work to the loop.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        bar.show (progressOf (session), session.getStatus());

        // Only the first interrupt cancels; later ones leave the already requested cancel running,
        // and the loop still waits for the thread to stop.
        if (interrupts.wasInterrupted() && ! cancelled)
        {
            cancelled = true;
            bar.show (progressOf (session), CliReport::messageText ("Communication_WaitCanceling"));
            manager.cancelSession();
        }
    }

    // Drawn once more after the thread has stopped, so the last status line the session set is
    // shown.
    bar.show (progressOf (session), session.getStatus());
    return cancelled;
}

// Picks the message of a failed session: a cancel always wins over whatever key the session set,
// and a session that failed without a key reports Error_UnknownError.
Failure failureOf (const UsbSession& session, bool cancelled)
{
    const auto key = session.getErrorKey();

    if (cancelled || key.isEmpty())
        return { cancelled ? cancelledKey : juce::String ("Error_UnknownError") };

    Failure failure { key, session.getErrorSubject(), session.getErrorDetails() };

    // Only a verified write that found differences adds them, described for the JSON report.
    if (auto* verified = dynamic_cast<const VerifiedWrite*> (&session); verified != nullptr && ! verified->getDifferences().isEmpty())
        failure.differences = Describe::differences (verified->getDifferences());

    return failure;
}

int report (CliContext& context, const Outcome& outcome)
{
    // With --json, "ok" is set first and the facts are copied after it, so the facts follow it in
    // the object.
    if (context.json)
    {
        juce::DynamicObject::Ptr object (new juce::DynamicObject());
        object->setProperty ("ok", true);

        for (auto& property : outcome.facts->getProperties())
            object->setProperty (property.name, property.value);

        CliReport::printJson (context, juce::var (object.get()));
    }
    else
    {
        // The command's own text, when it has any, replaces the facts printed as lines.
        context.out << (outcome.text.isNotEmpty() ? outcome.text : Describe::asText (juce::var (outcome.facts.get())))
                           .toStdString();
    }
    return CliExit::success;
}
}

bool isKnownDevice (const CliContext& context)
{
    DeviceConnection::Choice choice;
    return DeviceConnection::parse (context.device, choice);
}

int run (CliContext& context, const CliCommand& command, std::unique_ptr<UsbSession> session, const Finish& finish)
{
    // Checked before anything is connected, so a wrong --device is a usage error of the command
    // rather than a session failure.
    if (! isKnownDevice (context))
        return CliReport::usageError (context, command, "unknown device '" + context.device + "'");

    Outcome outcome;
    // The outcome is taken inside the callback because Finish must run while the session still
    // exists.
    const auto failure = runSession (context, std::move (session), [&] { outcome = finish(); });

    return failure.failed() ? reportFailure (context, failure) : report (context, outcome);
}

Failure runSession (CliContext& context, std::unique_ptr<UsbSession> session, const std::function<void()>& whileAlive)
{
    DeviceConnection::Choice choice;
    // The result is not checked here; run and the diff command call isKnownDevice first.
    DeviceConnection::parse (context.device, choice);

    // Made before the connection, whose manager keeps the session, so
    // that it outlives the session.
    FinishRecorder recorder;
    // The reference is taken before the session is moved to the manager, and the code below still
    // reads its status and error through it.
    auto& running = *session;
    running.addListener (&recorder);

    choice.virtualDevice = context.virtualDevice;
    DeviceConnection device (choice);

    if (const auto failure = device.open(); failure.isNotEmpty())
        return { failure };

    try
    {
        auto& manager = device.getManager();

        // If the manager refuses the session, its own error key is the failure, which may be
        // empty.
        if (! manager.startSession (std::move (session)))
            return { running.getErrorKey() };

        const bool cancelled = runToEnd (context, manager, running);

        // An item runs to its end or its time-out after a cancel; whatever
        // that brought, the user asked for the session to end.
        if (! recorder.succeeded)
            return failureOf (running, cancelled);

        // Runs inside the try block, so an Exception thrown by the callback (for example by
        // writeFile) becomes a Failure carrying its message key.
        whileAlive();
        return {};
    }
    catch (const Exception& e)
    {
        return { e.getMessageKey() };
    }
}

int reportFailure (CliContext& context, const Failure& failure, int status)
{
    // %1 in the message text is replaced by the failure's subject; with no subject it becomes
    // empty.
    const auto message = CliReport::messageText (failure.key).replace ("%1", failure.subject);

    if (context.json)
    {
        juce::DynamicObject::Ptr object (new juce::DynamicObject());
        object->setProperty ("error", failure.key);
        object->setProperty ("message", message);

        // The details are left out of the JSON; differences appear only when a verified write
        // supplied them.
        if (! failure.differences.isVoid())
            object->setProperty ("differences", failure.differences);

        CliReport::printJson (context, juce::var (object.get()));
    }
    else
    {
        context.err << message.toStdString() << std::endl;

        // The details are printed after the message as given, with no newline added.
        if (failure.details.isNotEmpty())
            context.err << failure.details.toStdString() << std::flush;
    }

    return status;
}

juce::File resolve (const juce::String& path)
{
    return SampleFileTool::resolve (path);
}

juce::String readFile (const juce::File& file, Data& data)
{
    return SampleFileTool::readFile (file, data);
}

void writeFile (const juce::File& file, Data& data)
{
    // Throws instead of returning the key, so it can be used inside a Finish callback.
    if (const auto failure = DataFileAccess::write (data, file); failure.isNotEmpty())
        throw Exception (failure);
}
}
