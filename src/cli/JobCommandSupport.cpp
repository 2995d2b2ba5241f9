/*
 * Implements the steps shared by the commands that run a long job: run starts the job's thread and
 * polls it, and the other functions report warnings, a written file or a cancel, in text or in
 * JSON.
 */
#include "cli/JobCommandSupport.h"

#include "audio/io/ThreadRunningAction.h"
#include "cli/InterruptCatcher.h"
#include "cli/ProgressBar.h"

#include <ostream>

namespace JobCommandSupport
{
bool run (CliContext& context, ThreadRunningAction& job)
{
    // Made before the thread starts and alive until run returns, so an interrupt at any moment of
    // the job is noted rather than ending the tool.
    const InterruptCatcher interrupts;
    bool cancelledByUser = false;
    {
        // The inner braces end the bar before run returns, so the bar is finished before the
        // caller prints its report.
        ProgressBar bar (context.err);
        job.startThread();

        // Waits at most 50 ms at a time and refreshes the bar and status text between waits until
        // the thread has exited.
        while (! job.waitForThreadToExit (50))
        {
            bar.show (job.getProgress(), CliReport::messageText (job.getStatusText()));

            // cancel is asked once; the loop keeps waiting, because the job's thread still has to
            // stop and clean up.
            if (interrupts.wasInterrupted() && ! cancelledByUser)
            {
                cancelledByUser = true;
                job.cancel();
            }
        }

        // One last update after the thread exited, so the bar shows the job's final progress and
        // status.
        bar.show (job.getProgress(), CliReport::messageText (job.getStatusText()));
    }
    return cancelledByUser;
}

void printWarnings (CliContext& context, const FileWarnings& warnings)
{
    if (context.json)
        return;

    for (auto& warning : warnings)
        context.err << "warning: " << warning.file.toStdString() << ": "
                    << CliReport::messageText (warning.key).toStdString() << std::endl;
}

int written (CliContext& context, const juce::File& output, const FileWarnings& warnings)
{
    printWarnings (context, warnings);

    if (context.json)
    {
        juce::DynamicObject::Ptr object (new juce::DynamicObject());
        object->setProperty ("ok", true);
        object->setProperty ("output", output.getFullPathName());
        object->setProperty ("warnings", warningsAsJson (warnings));
        CliReport::printJson (context, object.get());
    }
    else
    {
        context.out << "wrote " << output.getFullPathName().toStdString() << std::endl;
    }

    return CliExit::success;
}

juce::var warningsAsJson (const FileWarnings& warnings)
{
    juce::Array<juce::var> list;

    for (auto& warning : warnings)
    {
        juce::DynamicObject::Ptr object (new juce::DynamicObject());
        object->setProperty ("file", warning.file);
        object->setProperty ("problem", warning.key);
        object->setProperty ("message", CliReport::messageText (warning.key));
        list.add (object.get());
    }

    return list;
}

int cancelled (CliContext& context)
{
    return CliReport::failure (context, "ThreadRunningSampleImporter_Canceled");
}
}
