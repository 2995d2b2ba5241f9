/*
 * Lays out the main window's content: the browser column at a fixed width down the whole height,
 * the bank strip to its right, and the current page under the strip, which setPage swaps for a
 * newly built component whenever the page number changes. Commands start here and go on to the
 * page while it holds the keyboard focus, otherwise to the action target. Bank files dropped from
 * the browser or from the system are first checked to exist and to have the bank type, then posted
 * back to this component as a message, so they are opened in handleMessage after the drop has
 * returned, and only once the file manager allows unsaved changes to be dropped. The about box
 * sits inside an overlay that resized keeps covering the whole component.
 */
#include "gui/main/MainComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "commands/CommandContext.h"
#include "files/FileFormatManager.h"
#include "files/FileManager.h"
#include "gui/browser/BrowserDrag.h"
#include "gui/effect/EffectEditComponent.h"
#include "gui/pattern/PatternEditComponent.h"
#include "gui/sample/SampleEditComponent.h"

namespace
{
const juce::Colour backgroundColour (0xff898989);
// Translucent black laid over the window behind the about box.
const juce::Colour aboutDimming (0x99000000);
}

// Holds its own copy of the file, so the path stays valid from the drop until the message is
// delivered.
class MainComponent::DroppedFileMessage : public BroadcastMessage
{
public:
    explicit DroppedFileMessage (const juce::File& droppedFile)
        : BroadcastMessage (MessageIds::openDroppedBankFile), file (droppedFile) {}

    const juce::File file;
};

MainComponent::MainComponent (CommandContext& commandContext, juce::ApplicationCommandManager& commands,
                              juce::ApplicationCommandTarget& actions)
    : context (commandContext), commandManager (commands), actionTarget (actions), browser (commandContext),
      bankCommon (commandContext)
{
    setComponentID ("MainComponent");
    // After the browser opens a file, the keyboard focus goes back to the page, so that
    // getNextCommandTarget routes commands to it again; nothing happens while no page is shown.
    browser.onFileOpened = [this]
    {
        if (page != nullptr)
            page->grabKeyboardFocus();
    };
    addAndMakeVisible (browser);
    addAndMakeVisible (bankCommon);
    // The destructor clears this target again before the component goes, so the manager never
    // keeps a pointer to a destroyed target.
    commandManager.setFirstCommandTarget (this);

    // Registration happens only when the engine exists; the destructor removes the listener under
    // the same check.
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->addListener (this);
}

MainComponent::~MainComponent()
{
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->removeListener (this);

    commandManager.setFirstCommandTarget (nullptr);
    closeAboutBox();
}

void MainComponent::setPage (int newPage)
{
    // Numbers outside noPage..patternPage fall back to noPage, so for example 7 removes the
    // current page and records 0.
    if (newPage < CommandGui::noPage || newPage > CommandGui::patternPage)
        newPage = CommandGui::noPage;

    // Asking for the page already shown keeps the existing component and its state.
    if (newPage == pageNumber)
        return;

    // The old page is destroyed before the new one is built, so two pages never exist at once.
    page.reset();
    page = createPage (newPage);
    pageNumber = newPage;

    if (page != nullptr)
    {
        addAndMakeVisible (*page);
        // A newly added child gets no bounds from resized, so the page is placed here.
        layOutPage();
    }
}

std::unique_ptr<juce::Component> MainComponent::createPage (int page)
{
    switch (page)
    {
        // Only the sample page is also given the action target.
        case CommandGui::samplePage:  return std::make_unique<SampleEditComponent> (context, commandManager, actionTarget);
        case CommandGui::effectPage:  return std::make_unique<EffectEditComponent> (context, commandManager);
        case CommandGui::patternPage: return std::make_unique<PatternEditComponent> (context, commandManager);
        default:                      return nullptr;
    }
}

juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    // The page goes first only when it is itself a command target and the focus is in it or in one
    // of its children; in every other case commands go to the action target.
    auto* pageTarget = dynamic_cast<juce::ApplicationCommandTarget*> (page.get());
    if (pageTarget != nullptr && page->hasKeyboardFocus (true))
        return pageTarget;
    return &actionTarget;
}

void MainComponent::showAboutBox()
{
    // A second call while the box is up does nothing.
    if (aboutBox != nullptr || aboutOverlay != nullptr)
        return;

    aboutBox = std::make_unique<AboutComponent>();
    // The overlay refers to both this component and the box, which is why closeAboutBox destroys
    // the overlay first.
    aboutOverlay = std::make_unique<OverlayComponentHolder> (*this, *aboutBox, aboutDimming);
    addAndMakeVisible (*aboutOverlay);
}

void MainComponent::closeAboutBox()
{
    // The overlay goes before the box it refers to; calling this with no box shown does nothing
    // harmful.
    aboutOverlay.reset();
    aboutBox.reset();
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void MainComponent::resized()
{
    browser.setBounds (0, 0, browserWidth, getHeight());
    // The strip keeps its own size and is only moved to the right of the browser.
    bankCommon.setTopLeftPosition (browserWidth, 0);
    layOutPage();

    if (aboutOverlay != nullptr)
        aboutOverlay->setBounds (getLocalBounds());
}

void MainComponent::layOutPage()
{
    // The page starts under the strip and takes the strip's width and the rest of the height: a
    // height of 600 gives 600 minus stripHeight.
    if (page != nullptr)
        page->setBounds (browserWidth, BankCommonComponent::stripHeight, BankCommonComponent::stripWidth,
                         getHeight() - BankCommonComponent::stripHeight);
}

void MainComponent::handleMessage (const juce::Message& message)
{
    // Messages that are not broadcasts are ignored.
    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    if (broadcast == nullptr)
        return;

    // The about box closes on its id; any other broadcast only acts if it is a DroppedFileMessage.
    if (broadcast->id == MessageIds::closeAboutBox)
        closeAboutBox();
    else if (auto* dropped = dynamic_cast<const DroppedFileMessage*> (broadcast))
        openBankFile (dropped->file);
}

//==============================================================================
bool MainComponent::isBankFile (const juce::File& file)
{
    // Folders, missing files and files of any other type are rejected.
    return file.existsAsFile() && FileFormatManager::typeOf (file) == FileFormatManager::bankData;
}

bool MainComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return isBankFile (BrowserDrag::fileOf (details));
}

void MainComponent::itemDropped (const SourceDetails& details)
{
    const auto file = BrowserDrag::fileOf (details);
    if (isBankFile (file))
        openBankFileLater (file);
}

// Only the first bank file in the list counts; the others in the same drop are ignored, and an
// empty string means there is none.
juce::String MainComponent::firstBankFile (const juce::StringArray& paths)
{
    for (auto& path : paths)
        if (isBankFile (juce::File (path)))
            return path;
    return {};
}

bool MainComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return firstBankFile (files).isNotEmpty();
}

void MainComponent::filesDropped (const juce::StringArray& files, int, int)
{
    const auto path = firstBankFile (files);
    if (path.isNotEmpty())
        openBankFileLater (juce::File (path));
}

// The drop ends first: the question and the reading follow it.
void MainComponent::openBankFileLater (const juce::File& file)
{
    // The posted message is owned and deleted by the message system once handleMessage has run.
    postMessage (new DroppedFileMessage (file));
}

void MainComponent::openBankFile (const juce::File& file)
{
    // Without a file manager, or when mayDiscardChanges returns false, the file is not opened.
    auto* files = context.getFileManager();
    if (files != nullptr && files->mayDiscardChanges())
        files->openBankFile (file);
}
