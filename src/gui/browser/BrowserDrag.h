#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// What the file browser's drags carry, for the pages and windows that take
// them: this description, and the dragged file's path as the property
// "FullPathName" of the source component. The library's results drag files
// the same way; a pattern inside a file drags with a description of its own
// and its bank and slot beside the path.
class BrowserDrag
{
public:
    static inline const juce::String description { "SampleFileTreeDrag" };
    static inline const juce::Identifier fullPathProperty { "FullPathName" };

    static inline const juce::String patternDescription { "LibraryPatternDrag" };
    static inline const juce::Identifier bankProperty { "LibraryBank" };
    static inline const juce::Identifier slotProperty { "LibrarySlot" };

    // Sets the source's properties for a drag of the file or of the pattern
    // and returns the description to drag with.
    static juce::var describeFile (juce::Component& source, const juce::File& file);
    static juce::var describePattern (juce::Component& source, const juce::File& file, int bank, int slot);

    // The file a drag from the file browser carries; none for other drags.
    static juce::File fileOf (const juce::var& dragDescription, juce::Component* source);
    static juce::File fileOf (const juce::DragAndDropTarget::SourceDetails& details);

    // Where the pattern of a pattern drag lies; nothing for other drags.
    struct PatternPlace
    {
        juce::File file;
        int bank = -1;
        int slot = -1;
    };
    static std::optional<PatternPlace> patternOf (const juce::DragAndDropTarget::SourceDetails& details);
};
