/*
 * Draws a text progress bar, rewriting one line in place with a carriage return. Drawing happens
 * only when standard error is a terminal, whatever stream is given. show skips output when the
 * line has not changed, and the destructor ends the line only if something was drawn.
 */
#include "cli/ProgressBar.h"

#include <ostream>
#include <unistd.h>

ProgressBar::ProgressBar (std::ostream& stream)
    : out (stream), shown (isatty (STDERR_FILENO) != 0)
{
}

ProgressBar::~ProgressBar()
{
    if (drawn)
        out << std::endl;
}

void ProgressBar::show (double fraction, const juce::String& status)
{
    // The fill is clamped but the percent is not: 0.5 fills 15 of 30 cells, and 1.2 fills all 30
    // but shows 120%.
    const int filled = juce::roundToInt (juce::jlimit (0.0, 1.0, fraction) * barWidth);
    const auto percent = juce::String (juce::roundToInt (fraction * 100.0)).paddedLeft (' ', 3);
    const auto line = "[" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString ("-", barWidth - filled)
                    + "] " + percent + "% " + status;

    // Repeated calls with the same rounded state write nothing, so frequent updates cost no
    // output.
    if (! shown || line == lastLine)
        return;

    // Spaces wipe what a longer line left behind.
    out << "\r" << line.paddedRight (' ', lastLine.length()).toStdString() << std::flush;
    lastLine = line;
    drawn = true;
}
