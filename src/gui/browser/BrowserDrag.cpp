/*
 * Writes and reads the properties that a drag's source component carries. The describe functions
 * set the path (and, for patterns, the bank and slot) and return the description string to drag
 * with. The readers accept a drag only when its description matches and its source component still
 * exists.
 */
#include "gui/browser/BrowserDrag.h"

namespace
{
juce::File pathOf (juce::Component* source)
{
    const auto path = source->getProperties()[BrowserDrag::fullPathProperty].toString();
    // A missing or relative path gives an empty File, which every reader treats as no file.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
}

juce::var BrowserDrag::describeFile (juce::Component& source, const juce::File& file)
{
    source.getProperties().set (fullPathProperty, file.getFullPathName());
    return description;
}

juce::var BrowserDrag::describePattern (juce::Component& source, const juce::File& file, int bank, int slot)
{
    auto& properties = source.getProperties();
    properties.set (fullPathProperty, file.getFullPathName());
    properties.set (bankProperty, bank);
    properties.set (slotProperty, slot);
    return patternDescription;
}

juce::File BrowserDrag::fileOf (const juce::DragAndDropTarget::SourceDetails& details)
{
    return fileOf (details.description, details.sourceComponent.get());
}

juce::File BrowserDrag::fileOf (const juce::var& dragDescription, juce::Component* source)
{
    if (dragDescription.toString() != description || source == nullptr)
        return {};

    return pathOf (source);
}

std::optional<BrowserDrag::PatternPlace> BrowserDrag::patternOf (const juce::DragAndDropTarget::SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (details.description.toString() != patternDescription || source == nullptr)
        return std::nullopt;

    const auto& properties = source->getProperties();
    PatternPlace place { pathOf (source), properties[bankProperty], properties[slotProperty] };
    // A pattern drag without an absolute path yields nothing, whatever its bank and slot.
    if (place.file == juce::File())
        return std::nullopt;
    return place;
}
