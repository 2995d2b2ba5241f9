#pragma once

#include "compare/Comparison.h"

#include <functional>

// Differences as text that reads at a glance: one line per difference,
// grouped by bank and item. The words come from the string table through
// the given lookup, so the tool and the editor each use their own.
namespace DifferenceText
{
    // The text of a message key.
    using TextOf = std::function<juce::String (const juce::String& key)>;

    // "Bank A".
    juce::String bankTitle (int bank, const TextOf& textOf);

    // "Bank parameters", "Sample C3 KICK", "Pattern 1 BEAT", "Effect
    // Reverb", "Global data".
    juce::String itemTitle (const ItemPlace& place, const TextOf& textOf);

    // The item with its bank: "Bank A, Sample C3 KICK".
    juce::String placeTitle (const ItemPlace& place, const TextOf& textOf);

    // One difference without its place: "Level: +0.0dB -> -6.0dB".
    juce::String describe (const Difference& difference, const TextOf& textOf);

    // Every difference, a line each, under headings for its bank and item;
    // "No differences." for an empty comparison.
    juce::String report (const Comparison& comparison, const TextOf& textOf);
}
