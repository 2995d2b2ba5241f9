#pragma once

#include <juce_core/juce_core.h>

#include <iosfwd>

// A bar of a job's progress with its status line, redrawn in place on
// standard error while that is a terminal (and not drawn otherwise).
class ProgressBar
{
public:
    explicit ProgressBar (std::ostream& stream);
    ~ProgressBar();

    ProgressBar (const ProgressBar&) = delete;
    ProgressBar& operator= (const ProgressBar&) = delete;

    void show (double fraction, const juce::String& status);

private:
    static constexpr int barWidth = 30;

    std::ostream& out;
    const bool shown;
    bool drawn = false;
    juce::String lastLine;
};
