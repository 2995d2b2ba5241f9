/*
 * Turns two banks, or two whole backups, into a Comparison. compareBackups pulls banks in pairs
 * from two BankSources and hands each pair to compareBanks, which runs bank parameters, samples,
 * patterns and effect in that order; the global data comes last. The helpers addParameter and
 * addName drop equal values, so the list order is the call order and each item's differences stay
 * together. Samples are first matched across keys by their audio so that moves can be reported.
 * Patterns and effects are skipped outright when their raw bytes match.
 */
#include "compare/DataComparer.h"

#include "compare/AudioComparer.h"
#include "compare/BankSource.h"
#include "data/AllData.h"
#include "data/GlobalData.h"
#include "data/SampleParameterTexts.h"
#include "resources/StringTable.h"

#include <array>

namespace
{
using Kind = Difference::Kind;

// The parameter's program key, its shown name and the two raw values being compared.
struct Parameter
{
    juce::String key;
    juce::String name;
    int a, b;
};

// Decides on the raw values alone: two values with the same display text still make a difference.
void addParameter (Comparison& out, const ItemPlace& place, const Parameter& parameter,
                   const juce::String& textA, const juce::String& textB)
{
    if (parameter.a == parameter.b)
        return;

    Difference difference;
    difference.place = place;
    difference.kind = Kind::parameter;
    difference.parameterKey = parameter.key;
    difference.parameterName = parameter.name;
    difference.valueA = parameter.a;
    difference.valueB = parameter.b;
    difference.textA = textA;
    difference.textB = textB;
    out.add (difference);
}

// Plain string equality, so a change of case or of trailing spaces counts.
void addName (Comparison& out, const ItemPlace& place, Difference::NameField field,
              const juce::String& a, const juce::String& b)
{
    if (a == b)
        return;

    Difference difference;
    difference.place = place;
    difference.kind = Kind::name;
    difference.nameField = field;
    difference.textA = a;
    difference.textB = b;
    out.add (difference);
}

ItemPlace placeOf (ItemPlace::Kind kind, int bank, int index, const juce::String& name)
{
    return { kind, bank, index, name };
}

// Shows 0 and 1 with the value texts of the sample loop parameter.
juce::String onOffText (const StringTable& strings, int value)
{
    return SampleParameterTexts::valueText (SampleData::loop, value, &strings);
}

// The bytes of measure m of a pattern block: from its marker to the next
// measure's marker (the block's end after the last), held inside the
// block's events.
juce::MemoryBlock measureBytes (const SequenceData& pattern, int measure)
{
    // The start of measure m is a big-endian 32-bit offset at byte 16 + 4*m; event data lies from
    // byte 512 to the block's end.
    constexpr int measureTable = 16;
    constexpr int firstEvent = 512;
    constexpr int numMeasures = 100;

    const int size = pattern.getSize();
    // A block no longer than the header holds no events, so every measure comes out empty and
    // compares equal.
    if (size <= firstEvent)
        return {};

    const auto offsetOf = [&] (int m)
    {
        if (m >= numMeasures)
            return size;
        // Measure 2, for example, reads its offset from bytes 24 to 27.
        const auto offset = (int) juce::ByteOrder::bigEndianInt (pattern.getBytes() + measureTable + 4 * m);
        // Clamped into the event area, so a damaged table cannot point outside the block.
        return juce::jlimit (firstEvent, size, offset);
    };

    const int start = offsetOf (measure);
    // A next offset below the start gives an empty measure instead of a negative length.
    const int end = juce::jmax (start, offsetOf (measure + 1));
    return juce::MemoryBlock (pattern.getBytes() + start, (size_t) (end - start));
}

void addEvents (Comparison& out, const ItemPlace& place, const SequenceData& a, const SequenceData& b)
{
    constexpr int numMeasures = 100;
    Difference difference;
    difference.place = place;
    difference.kind = Kind::events;

    // If only measures 3 and 7 differ, the result is firstMeasure 3 and differentMeasures 2; one
    // Difference covers the whole pattern.
    for (int m = 0; m < numMeasures; ++m)
    {
        if (measureBytes (a, m) == measureBytes (b, m))
            continue;

        if (difference.firstMeasure < 0)
            difference.firstMeasure = m;
        ++difference.differentMeasures;
    }

    if (difference.differentMeasures > 0)
        out.add (difference);
}
}

DataComparer::DataComparer (const StringTable& parameterStrings)
    : strings (parameterStrings),
      effects (parameterStrings)
{
}

//==============================================================================
void DataComparer::compareBanks (const BankData& a, const BankData& b, int bank, Comparison& out) const
{
    // The call order fixes the list order, which report relies on to print each heading once.
    compareBankParameters (a, b, bank, out);
    compareSampleSets (a.getSampleSet(), b.getSampleSet(), bank, out);
    comparePatternSets (a.getSequenceSet(), b.getSequenceSet(), bank, out);
    compareEffects (a.getEffect(), b.getEffect(), bank, out);
}

void DataComparer::compareBankParameters (const BankData& a, const BankData& b, int bank, Comparison& out) const
{
    const auto place = placeOf (ItemPlace::Kind::bankParameters, bank, ItemPlace::noIndex, a.getName());
    // Tempo is stored in tenths: 1205 shows as "120.5".
    const auto tempoText = [] (int tempo) { return juce::String (tempo / 10.0, 1); };

    addName (out, place, Difference::NameField::itemName, a.getName(), b.getName());
    addParameter (out, place, { "tempo", "Tempo", a.getTempo(), b.getTempo() }, tempoText (a.getTempo()), tempoText (b.getTempo()));

    // The flag is folded to 0 or 1 so that it goes through the int parameter path.
    const Parameter thru { "audioInThruFx", "Audio In Thru FX", a.getAudioInThruFx() ? 1 : 0, b.getAudioInThruFx() ? 1 : 0 };
    addParameter (out, place, thru, onOffText (strings, thru.a), onOffText (strings, thru.b));
}

//==============================================================================
bool DataComparer::isSameSample (const SampleData& a, const SampleData& b)
{
    // The cheap checks run first, because the audio check may scan every frame.
    if (a.getName() != b.getName() || a.getSourceFileName() != b.getSourceFileName())
        return false;

    for (int p = 0; p < SampleData::numParameters; ++p)
        if (a.getParameter (p) != b.getParameter (p))
            return false;

    return AudioComparer::isSame (a, b);
}

void DataComparer::compareSampleSets (const SampleSet& a, const SampleSet& b, int bank, Comparison& out) const
{
    constexpr int numSamples = SampleSet::numSamples;
    // same means the whole sample is equal on its key. audioStayed means the audio alone is equal
    // there. movedAway marks a key of A whose audio a key of B has taken as its source.
    std::array<bool, numSamples> same {}, audioStayed {}, movedAway {};
    std::array<int, numSamples> sourceOf;
    sourceOf.fill (-1);

    for (int k = 0; k < numSamples; ++k)
    {
        same[k] = isSameSample (a.getSample (k), b.getSample (k));
        // A sample that is the same also has the same audio, so the second scan runs only when the
        // first check fails.
        audioStayed[k] = same[k] || AudioComparer::isSame (a.getSample (k), b.getSample (k));
    }

    // A key of B whose audio is new there takes, as its source, a key of A
    // whose audio left it and that holds the same audio; one that matches
    // in everything is preferred.
    for (int k = 0; k < numSamples; ++k)
    {
        const auto& target = b.getSample (k);
        // Empty keys in B take no source, so silence never counts as a move.
        if (audioStayed[k] || target.getNumFrames() == 0)
            continue;

        for (int i = 0; i < numSamples; ++i)
        {
            // A source must have lost its audio on its own key, must not be claimed yet, and must
            // hold the target's audio.
            if (i == k || audioStayed[i] || movedAway[i] || ! AudioComparer::isSame (a.getSample (i), target))
                continue;

            const bool exact = isSameSample (a.getSample (i), target);
            // The first match is kept until an exact one turns up. For example, if keys 4 and 9 of
            // A both hold B key 2's audio and only key 9 also matches in name and parameters,
            // sourceOf[2] goes from 4 to 9 and the search stops.
            if (sourceOf[k] < 0 || exact)
                sourceOf[k] = i;
            if (exact)
                break;
        }

        if (sourceOf[k] >= 0)
            movedAway[sourceOf[k]] = true;
    }

    for (int k = 0; k < numSamples; ++k)
    {
        // Keys whose sample is unchanged in place add nothing.
        if (same[k])
            continue;

        if (sourceOf[k] >= 0)
        {
            // movedAway[k] tells addMove that A's sample on this key went elsewhere, so it is not
            // named as replaced.
            addMove (a, b, sourceOf[k], k, movedAway[k], bank, out);
            continue;
        }

        // The key's sample moved to another key and left nothing behind.
        if (movedAway[k] && b.getSample (k).getNumFrames() == 0)
            continue;

        // An in-place change is named after A's sample, whereas a move is named after B's.
        const auto place = placeOf (ItemPlace::Kind::sample, bank, k, a.getSample (k).getName());
        // A key whose audio moved away but which now holds new, unmatched audio is reported here
        // as a change of that key.
        compareSamples (a.getSample (k), b.getSample (k), place, SampleScope::everything, out);
    }
}

void DataComparer::addMove (const SampleSet& a, const SampleSet& b, int from, int to, bool replacedMovedOn, int bank,
                            Comparison& out) const
{
    const auto& replaced = a.getSample (to);

    Difference move;
    move.place = placeOf (ItemPlace::Kind::sample, bank, to, b.getSample (to).getName());
    move.kind = Kind::moved;
    move.movedFrom = from;
    // The replaced name is kept only if that key held audio in A that did not move on. If key 3
    // moves to 5 and key 5 moves to 7, the move onto 5 names no replaced sample.
    move.replacedName = replaced.getNumFrames() > 0 && ! replacedMovedOn ? replaced.getName() : juce::String();
    out.add (move);

    // Name and parameter changes of the moved sample are listed under the same place. The audio
    // matched, so no audio difference follows.
    compareSamples (a.getSample (from), b.getSample (to), move.place, SampleScope::everything, out);
}

void DataComparer::compareSamples (const SampleData& a, const SampleData& b, const ItemPlace& place, SampleScope scope,
                                   Comparison& out) const
{
    addName (out, place, Difference::NameField::itemName, a.getName(), b.getName());
    addName (out, place, Difference::NameField::sourceFileName, a.getSourceFileName(), b.getSourceFileName());

    for (int p = 0; p < SampleData::numParameters; ++p)
    {
        const Parameter parameter { SampleParameterTexts::key (p), SampleParameterTexts::name (p),
                                    a.getParameter (p), b.getParameter (p) };
        addParameter (out, place, parameter, SampleParameterTexts::valueText (p, parameter.a, &strings),
                      SampleParameterTexts::valueText (p, parameter.b, &strings));
    }

    // With parametersOnly, audio is never looked at. Otherwise the full frame count runs only
    // after isSame has found a difference.
    if (scope == SampleScope::parametersOnly || AudioComparer::isSame (a, b))
        return;

    Difference audio;
    audio.place = place;
    audio.kind = Kind::audio;
    audio.audio = AudioComparer::compare (a, b);
    out.add (audio);
}

//==============================================================================
void DataComparer::comparePatternSets (const SequenceSet& a, const SequenceSet& b, int bank, Comparison& out) const
{
    for (int k = 0; k < SequenceSet::numPatterns; ++k)
    {
        const auto& patternA = *a.getPattern (k);
        // The place is named after A's pattern.
        comparePatterns (patternA, *b.getPattern (k), placeOf (ItemPlace::Kind::pattern, bank, k, patternA.getName()), out);
    }
}

void DataComparer::comparePatterns (const SequenceData& a, const SequenceData& b, const ItemPlace& place,
                                    Comparison& out) const
{
    // Identical blocks report nothing and skip all field work.
    if (a.getBlock() == b.getBlock())
        return;

    // The list size is recorded so the code can tell whether any check below added something.
    const int before = out.size();
    const auto number = [] (int value) { return juce::String (value); };
    // The keyboard sample is shown from 1: a stored 0 shows as "1".
    const auto sampleNumber = [] (int value) { return juce::String (value + 1); };

    addName (out, place, Difference::NameField::itemName, a.getName(), b.getName());

    const Parameter length { "length", "Length", a.getLengthParameter(), b.getLengthParameter() };
    addParameter (out, place, length, number (length.a), number (length.b));

    const Parameter recorded { "recordedLength", "Recorded length", a.getRecordedLength(), b.getRecordedLength() };
    addParameter (out, place, recorded, number (recorded.a), number (recorded.b));

    const Parameter keyboard { "keyboardSample", "Keyboard mode sample", a.getKeyboardSample(), b.getKeyboardSample() };
    addParameter (out, place, keyboard, sampleNumber (keyboard.a), sampleNumber (keyboard.b));

    addEvents (out, place, a, b);

    // The blocks differ in bytes that none of the above reads: still a
    // difference of the pattern.
    if (out.size() == before)
    {
        Difference difference;
        difference.place = place;
        difference.kind = Kind::events;
        out.add (difference);
    }
}

//==============================================================================
void DataComparer::compareEffects (const EffectData& a, const EffectData& b, int bank, Comparison& out) const
{
    // Identical images report nothing at all.
    if (a.getImage() == b.getImage())
        return;

    // The place is named after A's effect type.
    const auto place = placeOf (ItemPlace::Kind::effect, bank, ItemPlace::noIndex, effects.getTypeName (a.getType()));
    const int typeA = a.getType(), typeB = b.getType();
    addParameter (out, place, { "type", "Type", typeA, typeB }, effects.getTypeName (typeA), effects.getTypeName (typeB));

    for (int knob = 0; knob < 2; ++knob)
    {
        // Each side's knob is shown with that side's own parameter name, since the types may
        // differ here.
        const Parameter assignment { "knob" + juce::String (knob + 1), "Knob " + juce::String (knob + 1),
                                     effects.getKnobAssign (a, knob), effects.getKnobAssign (b, knob) };
        addParameter (out, place, assignment, effects.getParameterName (a, assignment.a),
                      effects.getParameterName (b, assignment.b));
    }

    // The slots of two types mean different things.
    if (typeA != typeB)
        return;

    for (int slot = 0; slot < EffectData::numSlots; ++slot)
    {
        // The slot is looked up through A's type, which holds for B as well, since the types are
        // equal past the check above.
        auto* info = effects.getParameterInfo (a, slot);
        const int byte = EffectData::firstSlotByte + slot;

        // Only the slot's own byte decides whether it differs. Slots this type lacks are skipped.
        if (info == nullptr || ! info->exists || a.getByte (byte) == b.getByte (byte))
            continue;

        const Parameter parameter { "slot" + juce::String (slot), effects.getParameterName (a, slot),
                                    effects.getValue (a, slot), effects.getValue (b, slot) };
        addParameter (out, place, parameter, effects.formatValue (a, slot, parameter.a),
                      effects.formatValue (b, slot, parameter.b));
    }
}

//==============================================================================
void DataComparer::compareGlobalData (const GlobalData& a, const GlobalData& b, Comparison& out) const
{
    // Global data has no bank and no index, so report prints it under its own heading.
    const auto place = placeOf (ItemPlace::Kind::globalData, ItemPlace::noBank, ItemPlace::noIndex, {});

    // Every field goes through addParameter; there is no shortcut on whole bytes here.
    for (int field = 0; field < GlobalData::numFields; ++field)
    {
        const Parameter parameter { GlobalData::getFieldKey (field), GlobalData::getFieldName (field),
                                    a.getField (field), b.getField (field) };
        addParameter (out, place, parameter, GlobalData::getFieldValueText (field, parameter.a),
                      GlobalData::getFieldValueText (field, parameter.b));
    }
}

//==============================================================================
juce::String DataComparer::compareBackups (BankSource& a, BankSource& b, Comparison& out) const
{
    // One pair of banks is reused for every bank, so only two are held at a time; each source
    // fills them anew.
    BankData bankA, bankB;

    for (int bank = 0; bank < BankSet::numBanks; ++bank)
    {
        // The first failure ends the comparison; differences already added to out stay there.
        if (auto failure = a.loadBank (bank, bankA); failure.isNotEmpty())
            return failure;
        if (auto failure = b.loadBank (bank, bankB); failure.isNotEmpty())
            return failure;

        compareBanks (bankA, bankB, bank, out);
    }

    // Global data is loaded only after every bank, which is the order BackupFileReader requires.
    GlobalData globalA, globalB;

    if (auto failure = a.loadGlobalData (globalA); failure.isNotEmpty())
        return failure;
    if (auto failure = b.loadGlobalData (globalB); failure.isNotEmpty())
        return failure;

    compareGlobalData (globalA, globalB, out);
    return {};
}
