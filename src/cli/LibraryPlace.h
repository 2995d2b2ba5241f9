#pragma once

#include "library/LibraryItem.h"

// Where an item of the library is, written as the library commands print it
// and as "library where" takes it:
//   PATH             an audio file or a file of one sample
//   PATH:KEY         a sample of a bank file (KEY as C3 ... B5)
//   PATH:B:KEY       a sample of bank B of a backup
//   PATH:P12         pattern 12 (1 to 16); PATH:B:P12 in a backup
namespace LibraryPlace
{
    juce::String describe (const juce::String& path, const LibraryItem& item);

    struct Parsed
    {
        juce::File file;
        int bank = LibraryItem::noBank;
        int slot = LibraryItem::noSlot;
    };

    // Relative paths are taken from the working directory. False when the
    // text names no existing file, or its key or bank is not one.
    bool parse (const juce::String& text, Parsed& place);
}
