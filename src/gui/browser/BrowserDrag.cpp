#include "gui/browser/BrowserDrag.h"

juce::File BrowserDrag::fileOf (const juce::DragAndDropTarget::SourceDetails& details)
{
    return fileOf (details.description, details.sourceComponent.get());
}

juce::File BrowserDrag::fileOf (const juce::var& dragDescription, juce::Component* source)
{
    if (dragDescription.toString() != description || source == nullptr)
        return {};

    const auto path = source->getProperties()[fullPathProperty].toString();
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
