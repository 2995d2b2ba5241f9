#pragma once

#include <juce_core/juce_core.h>

// Where a difference lies: one item of a bank, of a backup or of a file.
struct ItemPlace
{
    enum class Kind { bankParameters, sample, pattern, effect, globalData };

    static constexpr int noBank = -1;    // a lone bank, sample or pattern set
    static constexpr int noIndex = -1;   // a lone sample

    Kind kind = Kind::bankParameters;
    int bank = noBank;                   // 0 to 7 for banks A to H of a backup
    int index = noIndex;                 // the sample's key (0 to 35) or the pattern (0 to 15)
    juce::String name;                   // the sample's or the pattern's name

    // The same item; the name does not count.
    bool isSameItem (const ItemPlace& other) const
    {
        return kind == other.kind && bank == other.bank && index == other.index;
    }
};

// How two pieces of audio differ. Frames are compared at the device's
// resolution (16 bits); channel c of one side is compared with channel c
// of the other, or with its only channel when that is mono.
struct AudioDifference
{
    int channelsA = 0, channelsB = 0;
    int framesA = 0, framesB = 0;
    double rateA = 0.0, rateB = 0.0;
    int firstDifferentFrame = -1;        // -1 when every frame is the same
    int differentFrames = 0;             // frames past the shorter side's end count too

    bool framesEqual() const { return differentFrames == 0; }
    bool isEqual() const { return framesEqual() && channelsA == channelsB && rateA == rateB; }
};

// One difference between side A and side B.
struct Difference
{
    enum class Kind
    {
        parameter,   // a named parameter: both values and their display texts
        name,        // a name: the item's own name or the sample's source file
        audio,       // the sample's audio
        events,      // the pattern's events
        moved        // the sample sits on another key in B
    };

    // Which name a name difference is about.
    enum class NameField { itemName, sourceFileName };

    ItemPlace place;
    Kind kind = Kind::parameter;

    // parameter: a key that names the parameter for programs ("level",
    // "tempo", "slot5", "metronome" ...) and the name shown to people.
    juce::String parameterKey;
    juce::String parameterName;
    int valueA = 0, valueB = 0;

    // parameter and name: the texts shown for A and B.
    juce::String textA, textB;
    NameField nameField = NameField::itemName;

    AudioDifference audio;

    // events: the first measure (0 to 99) whose events differ, -1 when the
    // pattern differs outside its measures, and how many measures differ.
    int firstMeasure = -1;
    int differentMeasures = 0;

    // moved: the sample's key in A, and the name of the sample it replaced
    // in B (empty when that key held no audio in A or moved on itself).
    int movedFrom = -1;
    juce::String replacedName;
};
