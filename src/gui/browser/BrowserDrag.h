#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the file browser's drags carry, for the pages and windows that take
// them: this description, and the dragged file's path as the property
// "FullPathName" of the source component.
class BrowserDrag
{
public:
    static inline const juce::String description { "SampleFileTreeDrag" };
    static inline const juce::Identifier fullPathProperty { "FullPathName" };

    // The file a drag from the file browser carries; none for other drags.
    static juce::File fileOf (const juce::var& dragDescription, juce::Component* source);
    static juce::File fileOf (const juce::DragAndDropTarget::SourceDetails& details);
};
