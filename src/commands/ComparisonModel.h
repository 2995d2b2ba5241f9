#pragma once

#include "compare/Comparison.h"

#include <vector>

// What the compare window shows and offers: the differences between two
// sides, and where that is possible, moving chosen items from one side to
// the other. The commands make one for each comparison.
class ComparisonModel
{
public:
    virtual ~ComparisonModel() = default;

    // What is compared with what, in words.
    virtual juce::String getDescription() const = 0;

    virtual const Comparison& getComparison() const = 0;

    // Compares again after the data changed.
    virtual void refresh() {}

    // The items of side A go to the device, which is side B.
    virtual bool canTransmit() const { return false; }
    virtual void transmit (const std::vector<ItemPlace>&) {}

    // The items of side B go into side A in one undo step; the key of the
    // button's text names the direction.
    virtual bool canReceive() const { return false; }
    virtual juce::String getReceiveTextKey() const { return "Compare_Button_Receive"; }
    virtual void receive (const std::vector<ItemPlace>&) {}
};

// A comparison that nothing changes: the differences as found.
class FixedComparison : public ComparisonModel
{
public:
    FixedComparison (const juce::String& whatWithWhat, Comparison found)
        : description (whatWithWhat), comparison (std::move (found)) {}

    juce::String getDescription() const override { return description; }
    const Comparison& getComparison() const override { return comparison; }

private:
    const juce::String description;
    const Comparison comparison;
};
