#include "gui/main/AboutComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/Version.h"
#include "gui/widgets/FontManager.h"
#include "gui/widgets/ImageResourceManager.h"
#include "resources/CZQVResource.h"

namespace
{
// White first, then black one pixel up and to the left: an engraved look.
void drawEngraved (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> whiteArea,
                   juce::Rectangle<int> blackArea, juce::Justification justification)
{
    g.setColour (juce::Colours::white);
    // The black text is drawn last, so it lies over the white, which shows only along one edge.
    g.drawText (text, whiteArea, justification);
    g.setColour (juce::Colours::black);
    g.drawText (text, blackArea, justification);
}
}

AboutComponent::AboutComponent()
{
    setSize (boxWidth, boxHeight);
    setWantsKeyboardFocus (true);
    // The box can take the focus only once it is on the screen.
    postMessage (new BroadcastMessage (MessageIds::aboutBoxShown));
}

void AboutComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (ImageResourceManager::imageFor ("BackgroundAbout"), 0, 0);

    g.setFont (FontManager::fontFor ("AboutVersion"));
    // The version string is the prefix text plus Version::text, right-aligned in a box 128 wide at
    // x = 216.
    drawEngraved (g, CZQVResource::text ("About_VersionPrefix") + Version::text,
                  { 217, 9, 128, 16 }, { 216, 8, 128, 16 }, juce::Justification::centredRight);

    g.setFont (FontManager::fontFor ("AboutCopyright"));
    drawEngraved (g, CZQVResource::text ("About_Copyright"),
                  { 1, 204, getWidth(), 12 }, { 0, 203, getWidth(), 12 }, juce::Justification::centred);

    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds());
}

void AboutComponent::mouseDown (const juce::MouseEvent&)
{
    // A click anywhere in the box asks for it to close, the same as a key.
    MessageEngine::broadcast (MessageIds::closeAboutBox);
}

bool AboutComponent::keyPressed (const juce::KeyPress&)
{
    MessageEngine::broadcast (MessageIds::closeAboutBox);
    // Returning true consumes every key, so no key reaches other components.
    return true;
}

void AboutComponent::handleMessage (const juce::Message& message)
{
    // The message was posted to this component itself, not broadcast, so only this box handles it.
    if (auto* own = dynamic_cast<const BroadcastMessage*> (&message); own != nullptr && own->id == MessageIds::aboutBoxShown)
        grabKeyboardFocus();
}
