/*
 * Renders a Comparison as indented text. report walks the list, prints a bank heading when the
 * bank changes and an item heading when the item changes, then writes one line per difference from
 * describe. Fixed words come from textOf by key, with %1, %2 and so on filled from numbers and
 * names. Parameter lines reuse the texts stored in the Difference. Headings print only on a
 * change, so the list must keep each item's differences together, as DataComparer adds them.
 */
#include "compare/DifferenceText.h"

#include "data/AllData.h"
#include "data/SampleKeys.h"

namespace DifferenceText
{
namespace
{
const juce::String arrow (" -> ");
constexpr int indentStep = 2;

// The key's text with %1, %2 ... replaced by the arguments in order.
juce::String fill (const juce::String& text, std::initializer_list<juce::String> arguments)
{
    // Placeholders are replaced in order from %1: "%1 of %2" with {"3", "5"} gives "3 of 5".
    auto result = text;
    int n = 1;

    for (auto& argument : arguments)
        result = result.replace ("%" + juce::String (n++), argument);

    return result;
}

juce::String shown (const juce::String& text, const TextOf& textOf)
{
    // An empty name shows as the "Compare_None" text instead of a blank.
    return text.isNotEmpty() ? text : textOf ("Compare_None");
}

juce::String audioShape (int frames, double rate, int channels, const TextOf& textOf)
{
    // The rate is rounded to whole hertz, and any channel count other than 1 is called stereo.
    // 1000 frames at 44100.0 in mono give "1000", the frames word, "44100 Hz" and the mono word.
    return juce::String (frames) + " " + textOf ("Compare_Frames") + ", " + juce::String (juce::roundToInt (rate))
         + " Hz, " + textOf (channels == 1 ? "Compare_Mono" : "Compare_Stereo");
}

juce::String describeAudio (const AudioDifference& audio, const TextOf& textOf)
{
    auto text = textOf ("Compare_Audio") + ": " + audioShape (audio.framesA, audio.rateA, audio.channelsA, textOf)
              + arrow + audioShape (audio.framesB, audio.rateB, audio.channelsB, textOf) + "; ";

    if (audio.framesEqual())
        return text + textOf ("Compare_SameFrames");

    // The count comes first, then the first different frame, zero-based as it is stored.
    return text + fill (textOf ("Compare_DifferentFrames"), { juce::String (audio.differentFrames),
                                                                juce::String (audio.firstDifferentFrame) });
}

juce::String describeMove (const Difference& difference, const TextOf& textOf)
{
    auto text = fill (textOf ("Compare_MovedFrom"), { SampleKeys::keyName (difference.movedFrom) });

    if (difference.replacedName.isNotEmpty())
        text << ", " << fill (textOf ("Compare_Replacing"), { difference.replacedName });

    return text;
}

juce::String describeEvents (const Difference& difference, const TextOf& textOf)
{
    if (difference.firstMeasure < 0)
        return textOf ("Compare_PatternDataDiffers");

    // The measure is shown from 1: firstMeasure 0 prints as 1, followed by the count of differing
    // measures.
    return fill (textOf ("Compare_EventsDiffer"), { juce::String (difference.firstMeasure + 1),
                                                      juce::String (difference.differentMeasures) });
}

juce::String pad (int depth)
{
    // Two spaces per level, so depth 2 gives four spaces.
    return juce::String::repeatedString (" ", depth * indentStep);
}
}

juce::String bankTitle (int bank, const TextOf& textOf)
{
    return textOf ("Compare_Bank") + " " + BankSet::letterOf (bank);
}

juce::String itemTitle (const ItemPlace& place, const TextOf& textOf)
{
    const auto named = [&] (const juce::String& heading, const juce::String& label)
    {
        // Empty parts are dropped, so a sample with neither key nor name gives just the heading.
        juce::StringArray parts { heading, label, place.name };
        parts.removeEmptyStrings();
        return parts.joinIntoString (" ");
    };

    switch (place.kind)
    {
        case ItemPlace::Kind::bankParameters: return textOf ("Compare_BankParameters");
        case ItemPlace::Kind::sample:
            // A lone sample carries noIndex and so gets no key label.
            return named (textOf ("Compare_Sample"), place.index >= 0 ? SampleKeys::keyName (place.index) : juce::String());
        // Patterns are numbered from 1: index 0 shows as "1".
        case ItemPlace::Kind::pattern:        return named (textOf ("Compare_Pattern"), juce::String (place.index + 1));
        case ItemPlace::Kind::effect:         return named (textOf ("Compare_Effect"), {});
        case ItemPlace::Kind::globalData:     return textOf ("Compare_GlobalData");
    }

    return {};
}

juce::String placeTitle (const ItemPlace& place, const TextOf& textOf)
{
    const auto item = itemTitle (place, textOf);
    // Only items of a backup get the bank prefix; lone items carry bank -1.
    return place.bank >= 0 ? bankTitle (place.bank, textOf) + ", " + item : item;
}

juce::String describe (const Difference& difference, const TextOf& textOf)
{
    switch (difference.kind)
    {
        case Difference::Kind::parameter:
            // The parameter line uses the stored texts and looks nothing up again.
            return difference.parameterName + ": " + difference.textA + arrow + difference.textB;

        case Difference::Kind::name:
        {
            const bool source = difference.nameField == Difference::NameField::sourceFileName;
            return textOf (source ? "Compare_SourceFileName" : "Compare_Name") + ": "
                 + shown (difference.textA, textOf) + arrow + shown (difference.textB, textOf);
        }

        case Difference::Kind::audio:  return describeAudio (difference.audio, textOf);
        case Difference::Kind::events: return describeEvents (difference, textOf);
        case Difference::Kind::moved:  return describeMove (difference, textOf);
    }

    return {};
}

juce::String report (const Comparison& comparison, const TextOf& textOf)
{
    // An empty comparison gives a single line.
    if (comparison.isEmpty())
        return textOf ("Compare_NoDifferences") + "\n";

    juce::String text;
    const Difference* previous = nullptr;

    for (auto& difference : comparison)
    {
        const auto& place = difference.place;
        const bool newBank = previous == nullptr || previous->place.bank != place.bank;
        // Inside a backup, items sit one step under the bank heading, and difference lines sit one
        // step below their item.
        const int itemDepth = place.bank >= 0 ? 1 : 0;

        if (newBank && place.bank >= 0)
            text << bankTitle (place.bank, textOf) << "\n";

        // A new bank always prints its item heading, even if the item fields happen to match the
        // previous entry.
        if (newBank || ! previous->place.isSameItem (place))
            text << pad (itemDepth) << itemTitle (place, textOf) << "\n";

        text << pad (itemDepth + 1) << describe (difference, textOf) << "\n";
        previous = &difference;
    }

    return text;
}
}
