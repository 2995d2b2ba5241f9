#pragma once

#include "compare/Comparison.h"
#include "data/EffectParameterAccessor.h"

class BankData;
class BankSource;
class GlobalData;
class SampleData;
class SampleSet;
class SequenceData;
class SequenceSet;
class StringTable;

// Compares data of the program item by item and lists the differences with
// the names and display texts that the editor shows: sample parameters as
// on the sample page, effect parameters through the effect table, global
// settings as on the global page. Side A is the first of each pair.
class DataComparer
{
public:
    // What of a sample counts: all of it, or what a write of its parameters
    // alone sends (its parameters and names).
    enum class SampleScope { everything, parametersOnly };

    // The parameter strings give the texts of list values; they must
    // outlive the comparer.
    explicit DataComparer (const StringTable& parameterStrings);

    // Bank parameters, samples, patterns and effect. bank is 0 to 7 for a
    // bank of a backup, else ItemPlace::noBank.
    void compareBanks (const BankData& a, const BankData& b, int bank, Comparison& out) const;

    // Samples are matched by content first: a sample whose audio sits on
    // another key in B, where A had other audio, is reported as moved (with
    // whatever else of it changed), not as changes of both keys.
    void compareSampleSets (const SampleSet& a, const SampleSet& b, int bank, Comparison& out) const;

    // Two samples in place; the place names the item.
    void compareSamples (const SampleData& a, const SampleData& b, const ItemPlace& place, SampleScope scope,
                         Comparison& out) const;

    void comparePatternSets (const SequenceSet& a, const SequenceSet& b, int bank, Comparison& out) const;
    void comparePatterns (const SequenceData& a, const SequenceData& b, const ItemPlace& place, Comparison& out) const;
    void compareEffects (const EffectData& a, const EffectData& b, int bank, Comparison& out) const;
    void compareGlobalData (const GlobalData& a, const GlobalData& b, Comparison& out) const;

    // Two whole device memories, bank by bank, then the global data. The
    // message key of a failure to load a bank, else empty.
    juce::String compareBackups (BankSource& a, BankSource& b, Comparison& out) const;

    // Names, parameters and audio the same.
    static bool isSameSample (const SampleData& a, const SampleData& b);

private:
    void compareBankParameters (const BankData& a, const BankData& b, int bank, Comparison& out) const;
    void addMove (const SampleSet& a, const SampleSet& b, int from, int to, bool replacedMovedOn, int bank,
                  Comparison& out) const;

    const StringTable& strings;
    const EffectParameterAccessor effects;
};
