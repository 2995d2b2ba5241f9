/*
 * Converts a library item's place to text and back. describe appends the bank letter and slot name
 * to a path. parse works from the right of the text: it first tries the whole text as a file, then
 * drops the key, then drops the key and a bank letter. The first existing file ends the search.
 */
#include "cli/LibraryPlace.h"

#include "cli/DeviceCommand.h"
#include "cli/SampleKeyArgument.h"
#include "data/AllData.h"

namespace LibraryPlace
{
juce::String describe (const juce::String& path, const LibraryItem& item)
{
    auto place = path;

    // The bank part is written only when set, so a bank file's sample prints as PATH:KEY and a
    // backup's as PATH:B:KEY.
    if (item.bank != LibraryItem::noBank)
        place << ":" << BankSet::letterOf (item.bank);

    if (item.slot != LibraryItem::noSlot)
        place << ":" << item.slotName();
    return place;
}

namespace
{
// Only one letter from A to H, in either case, is a bank: "c" gives 2, while "I" and "AB" give
// noBank.
int parseBank (const juce::String& text)
{
    return text.length() == 1 && text.toUpperCase()[0] >= 'A' && text.toUpperCase()[0] <= 'H'
               ? text.toUpperCase()[0] - 'A' : LibraryItem::noBank;
}
}

bool parse (const juce::String& text, Parsed& place)
{
    // Resetting first means that bank and slot keep their unset values on every path that returns
    // before setting them.
    place = {};
    place.file = DeviceCommand::resolve (text);
    if (place.file.existsAsFile())
        return true;

    // The key is the last part, the bank letter the one before it.
    const auto keyText = text.fromLastOccurrenceOf (":", false, false);
    auto rest = text.upToLastOccurrenceOf (":", false, false);
    place.slot = SampleKeyArgument::parse (keyText);

    // With no colon in the text, rest equals the whole text, so no file part would be left to try.
    if (place.slot < 0 || rest == text)
        return false;

    place.file = DeviceCommand::resolve (rest);
    if (place.file.existsAsFile())
        return true;

    place.bank = parseBank (rest.fromLastOccurrenceOf (":", false, false));
    rest = rest.upToLastOccurrenceOf (":", false, false);
    place.file = DeviceCommand::resolve (rest);
    return place.bank != LibraryItem::noBank && place.file.existsAsFile();
}
}
