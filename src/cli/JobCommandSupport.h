#pragma once

#include "archive/BankFolder.h"
#include "cli/CliCommand.h"

class ThreadRunningAction;

// What the commands that run a long job of the core share.
namespace JobCommandSupport
{
    // Runs the job on its thread to its end, with a progress bar and its
    // status on standard error when that is a terminal; Ctrl+C (SIGTERM,
    // SIGHUP) cancels it. True when the user cancelled.
    bool run (CliContext& context, ThreadRunningAction& job);

    // Each file with the text of its problem: "warning: FILE: TEXT" lines on
    // standard error (and nothing with --json, whose result lists them).
    void printWarnings (CliContext& context, const FileWarnings& warnings);

    // The warnings as a JSON array of {"file", "problem": key, "message"}.
    juce::var warningsAsJson (const FileWarnings& warnings);

    // The report of a job that wrote its output with these warnings:
    // {"ok":true,"output":PATH,"warnings":[...]} with --json, else
    // "wrote PATH" after the warnings.
    int written (CliContext& context, const juce::File& output, const FileWarnings& warnings);

    // The report of a job the user cancelled.
    int cancelled (CliContext& context);
}
