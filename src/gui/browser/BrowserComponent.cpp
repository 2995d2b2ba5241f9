/*
 * Builds the browser column: a folder chooser picks the root, a FolderContentsList listed on
 * scanThread feeds a CustomFileTreeComponent, and that tree is handed to the LibraryView, which
 * shows either the tree or search results. Each root change rebuilds the tree under treeLock,
 * detaching it from the library first, and the destructor tears it down in that same order before
 * stopping the scan thread. A single click stores the file's path on the tree for drags and, with
 * auto preview on, starts a timer; the timer, or a mouse move past a set distance, plays the
 * selected file. Double clicks and MessageEngine broadcasts both arrive through handleMessage, so
 * a file is opened only after the mouse handling has returned.
 */
#include "gui/browser/BrowserComponent.h"

#include "app/MessageIds.h"
#include "audio/playback/AudioPlayerManager.h"
#include "commands/CommandContext.h"
#include "files/FileFormatManager.h"
#include "files/FileManager.h"
#include "gui/browser/BrowserDrag.h"
#include "gui/widgets/ImageResourceManager.h"
#include "prefs/PreferencesData.h"

namespace
{
// Top-left corners of the two buttons; each button's size comes from its normal image in
// setUpPreviewButtons.
const juce::Point<int> playStopPosition { 12, 12 };
const juce::Point<int> autoPreviewPosition { 150, 12 };
const juce::Rectangle<int> folderChooserBounds { 11, 35, 217, 24 };
// The tree area starts right under the folder chooser (35 + 24 = 59) and is treeHeightLess pixels
// shorter than the browser, so a 600-pixel-tall browser gives a tree 528 pixels high.
constexpr int treeX = 11, treeY = 59, treeWidth = 215, treeHeightLess = 72;

// Can be null; every caller in this file checks the pointer before using it.
PreferencesData* preferences() { return PreferencesData::getInstancePointer(); }

// Reads the flag on every call rather than keeping a copy, so a change made by flipAutoPreview
// takes effect at once; without preferences, auto preview counts as off.
bool isAutoPreviewOn()
{
    auto* prefs = preferences();
    return prefs != nullptr && prefs->getFlag (PreferencesData::sampleFileTreeAutoPreview);
}
}

// The id setBrowserRootFolder is what handleMessage switches on before it casts back to this type
// to get the folder.
BrowserComponent::RootFolderMessage::RootFolderMessage (const juce::File& newRoot)
    : BroadcastMessage (MessageIds::setBrowserRootFolder), folder (newRoot)
{
}

// A double-clicked file, handled once the click is over.
class BrowserComponent::OpenFileMessage : public juce::Message
{
public:
    explicit OpenFileMessage (const juce::File& f) : file (f) {}
    const juce::File file;
};

// Members are built in declaration order, so scanThread and contents exist before the chooser and
// the library; the library gets a callback for the root rather than a copy, so it always sees the
// folder shown at that moment.
BrowserComponent::BrowserComponent (CommandContext& commandContext)
    : context (commandContext),
      folderChooser ("RootDirectorySelector", startFolder(), true, true, false, {}, {}, {}),
      library (commandContext, LibraryIndex::defaultFile(), [this] { return getRootFolder(); })
{
    setName ("Browser");

    topImage = ImageResourceManager::imageFor ("BackgroundBrowserTop");
    loopImage = ImageResourceManager::imageFor ("BackgroundBrowserLoop");
    bottomImage = ImageResourceManager::imageFor ("BackgroundBrowserBottom");

    folderChooser.setMaxNumberOfRecentFiles (maxRecentFolders);
    if (auto* prefs = preferences())
        folderChooser.setRecentlyUsedFilenames (prefs->getSampleFileTreeHistories());
    folderChooser.addListener (this);
    addAndMakeVisible (folderChooser);
    addAndMakeVisible (library);

    setUpPreviewButtons();

    // Started before the first root is set, so the listing of the start folder can begin on it
    // right away.
    scanThread.startThread();
    // The chooser already holds startFolder() from its construction, so this builds the first tree
    // there.
    setRootFolder (folderChooser.getCurrentFile());

    // Registered last, so broadcasts are only handled once the tree and the buttons exist.
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->addListener (this);
}

BrowserComponent::~BrowserComponent()
{
    // Unregistered and the timer stopped first, so no broadcast or pending preview reaches the
    // browser while it is being taken apart.
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->removeListener (this);

    stopTimer();
    folderChooser.removeListener (this);
    {
        // The library drops its pointer to the tree before the tree is destroyed, so it is never
        // left holding a deleted child.
        const juce::ScopedLock scopedLock (treeLock);
        library.setFolderView (nullptr);
        tree.reset();
    }
    // Waits up to 2000 ms for the scanning thread to stop.
    scanThread.stopThread (2000);
}

// The saved folder is used only when it is an absolute path to a directory that still exists; an
// empty or relative text, or a removed folder, falls back to the user's documents folder.
juce::File BrowserComponent::startFolder()
{
    const auto* prefs = preferences();
    const auto lastFolder = prefs != nullptr ? prefs->getText (PreferencesData::sampleFileTreeLastFolder) : juce::String();

    if (juce::File::isAbsolutePath (lastFolder) && juce::File (lastFolder).isDirectory())
        return juce::File (lastFolder);

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void BrowserComponent::setUpPreviewButtons()
{
    playStopButton.setButtonText ("play");
    playStopButton.setOffImages (ImageResourceManager::imageFor ("ButtonPreviewPlayOff"),
                                 ImageResourceManager::imageFor ("ButtonPreviewPlayOffDown"));
    playStopButton.setOnImages (ImageResourceManager::imageFor ("ButtonPreviewPlayOn"),
                                ImageResourceManager::imageFor ("ButtonPreviewPlayOnDown"));
    playStopButton.onClick = [this] { playOrStop(); };

    const auto on = ImageResourceManager::imageFor ("ButtonWaveformOn");
    const auto off = ImageResourceManager::imageFor ("ButtonWaveformOff");
    autoPreviewButton.setButtonText ("Auto Preview");
    autoPreviewButton.setOnImages (on, on);
    autoPreviewButton.setOffImages (off, off);
    autoPreviewButton.onClick = [this] { flipAutoPreview(); };

    // States are set without notification, so setting the start state does not run playOrStop or
    // flipAutoPreview; the play button starts off because no preview is running yet.
    showToggle (playStopButton, false);
    showToggle (autoPreviewButton, isAutoPreviewOn());

    // Each button is exactly as large as its image and sits at its fixed corner.
    playStopButton.setBounds (playStopButton.getNormalImage().getBounds().withPosition (playStopPosition));
    autoPreviewButton.setBounds (autoPreviewButton.getNormalImage().getBounds().withPosition (autoPreviewPosition));
    addAndMakeVisible (playStopButton);
    addAndMakeVisible (autoPreviewButton);
}

void BrowserComponent::showToggle (ImageToggleButton& button, bool on)
{
    // The change sends no notification, so updateImages is called here to make the shown image
    // follow the new state.
    button.setToggleState (on, juce::dontSendNotification);
    button.updateImages();
}

//==============================================================================
void BrowserComponent::setRootFolder (const juce::File& folder)
{
    {
        // The old tree is detached and destroyed before the contents list changes folder, and the
        // new tree is built and attached under the same lock, so preview and fileClicked never
        // read a tree that is being replaced.
        const juce::ScopedLock scopedLock (treeLock);
        library.setFolderView (nullptr);
        tree.reset();
        contents.setDirectory (folder);

        tree = std::make_unique<CustomFileTreeComponent> (contents);
        tree->addListener (this);
        // Drags from the tree carry BrowserDrag's description; the path itself is stored on each
        // click in fileClicked.
        tree->setDragAndDropDescription (BrowserDrag::description);
        tree->getViewport()->setScrollBarsShown (true, true);
        // Listens to the tree and all of its children, so mouseMove sees the pointer moving after
        // a click on a row.
        tree->addMouseListener (this, true);
        library.setFolderView (tree.get());
    }
    // Gives the new tree its place in the library's area.
    resized();
}

juce::File BrowserComponent::getRootFolder() const
{
    // The root is whichever folder the contents list was last given.
    return contents.getDirectory();
}

void BrowserComponent::refresh()
{
    // Locked so the tree cannot be replaced by setRootFolder while it rescans.
    const juce::ScopedLock scopedLock (treeLock);

    if (tree != nullptr)
        tree->refresh();
}

void BrowserComponent::filenameComponentChanged (juce::FilenameComponent*)
{
    // The chosen folder and the chooser's recent list are saved before the tree is rebuilt, so the
    // next start opens in this folder.
    const auto folder = folderChooser.getCurrentFile();

    if (auto* prefs = preferences())
    {
        prefs->setText (PreferencesData::sampleFileTreeLastFolder, folder.getFullPathName());
        prefs->setSampleFileTreeHistories (folderChooser.getRecentlyUsedFilenames());
    }

    setRootFolder (folder);
}

//==============================================================================
void BrowserComponent::paint (juce::Graphics& g)
{
    // The loop image is drawn once per pixel row between the top and bottom images, which fills
    // any height; the top and bottom images are drawn last and cover the loop's overhang. For
    // example, with a 40-pixel top, a 30-pixel bottom and a height of 500, the loop is drawn at
    // rows 40 to 469.
    const int top = topImage.getHeight();
    const int bottom = getHeight() - bottomImage.getHeight();

    for (int y = top; y < bottom; ++y)
        g.drawImageAt (loopImage, 0, y);

    g.drawImageAt (topImage, 0, 0);
    g.drawImageAt (bottomImage, 0, bottom);
}

void BrowserComponent::resized()
{
    // The chooser has fixed bounds; only the library's height follows the browser's height.
    folderChooser.setBounds (folderChooserBounds);

    library.setBounds (treeX, treeY, treeWidth, getHeight() - treeHeightLess);
}

void BrowserComponent::handleMessage (const juce::Message& message)
{
    // Checked first because an OpenFileMessage is posted to this browser itself and is not a
    // BroadcastMessage.
    if (auto* open = dynamic_cast<const OpenFileMessage*> (&message))
    {
        openFile (open->file);
        return;
    }

    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    if (broadcast == nullptr)
        return;

    switch (broadcast->id)
    {
        // A file written by the program, or a request for a refresh, rescans the tree so that new
        // files appear.
        case MessageIds::fileWritten:
        case MessageIds::refreshFileBrowser:
            refresh();
            break;

        case MessageIds::setBrowserRootFolder:
            // The id alone is not enough: only a RootFolderMessage carries a folder, so anything
            // else with this id is ignored.
            if (auto* root = dynamic_cast<const RootFolderMessage*> (broadcast))
                setRootFolder (root->folder);
            break;

        // The play button follows the player's own start and stop messages; playOrStop never sets
        // it directly.
        case MessageIds::previewStarted: showToggle (playStopButton, true); break;
        case MessageIds::previewStopped: showToggle (playStopButton, false); break;
        default: break;
    }
}

//==============================================================================
void BrowserComponent::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    {
        // The clicked file's path is stored on the tree, so a drag that starts from this click
        // carries it for BrowserDrag::fileOf to read back.
        const juce::ScopedLock scopedLock (treeLock);
        if (tree != nullptr)
            tree->getProperties().set (BrowserDrag::fullPathProperty, file.getFullPathName());
    }

    // The tree hands on the click relative to its row; where the button went
    // down is the same on the screen either way.
    clickPosition = e.getMouseDownScreenPosition();

    // The preview waits previewDelayMs so that a click starting a drag can be told apart;
    // timerCallback or mouseMove ends the wait.
    if (isAutoPreviewOn())
        startTimer (previewDelayMs);
}

void BrowserComponent::mouseMove (const juce::MouseEvent& e)
{
    // Acts only while a click's preview is still waiting.
    if (! isTimerRunning())
        return;

    const auto moved = e.getScreenPosition() - clickPosition;

    // Distance is horizontal plus vertical pixels: a move of 6 right and 5 down sums to 11, which
    // is more than 10, so the preview plays at once; 4 and 5 sum to 9 and keep waiting.
    if (std::abs (moved.x) + std::abs (moved.y) > previewMoveDistance)
    {
        stopTimer();
        preview();
    }
}

void BrowserComponent::timerCallback()
{
    // Stopped first, so each click previews at most once.
    stopTimer();

    // A file dragged away from its click is not to be heard.
    if (! isDragInProgress())
        preview();
}

bool BrowserComponent::isDragInProgress()
{
    // With no drag container among the parents, no drag can be running.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    return container != nullptr && container->isDragAndDropActive();
}

PreviewPlayer* BrowserComponent::getPreviewPlayer() const
{
    auto* players = context.getPlayerManager();
    // Null when the context has no player manager.
    return players != nullptr ? &players->getEngine().getPreviewPlayer() : nullptr;
}

void BrowserComponent::preview()
{
    juce::File file;
    {
        // The selection is read under the lock, but the file is played outside it.
        const juce::ScopedLock scopedLock (treeLock);
        if (tree != nullptr)
            file = tree->getSelectedFile();
    }

    auto* players = context.getPlayerManager();

    // A file that went away is not previewed.
    if (players == nullptr || ! file.existsAsFile()
        || FileFormatManager::typeOf (file) != FileFormatManager::importableAudio)
        return;

    // Without an audio device the preview ends at once, with its message.
    players->playPreview (file);
}

void BrowserComponent::stopPreview()
{
    // Asks the manager only while a preview is playing; a non-null player means the manager
    // exists.
    if (auto* player = getPreviewPlayer(); player != nullptr && player->isPlaying())
        context.getPlayerManager()->stopPreview();
}

void BrowserComponent::playOrStop()
{
    auto* player = getPreviewPlayer();

    // One button both starts and stops, chosen by whether the preview player is playing now.
    if (player != nullptr && player->isPlaying())
        stopPreview();
    else
        preview();
}

void BrowserComponent::flipAutoPreview()
{
    // The new state is the opposite of what the preferences hold; it is saved back and shown on
    // the button.
    const bool on = ! isAutoPreviewOn();

    if (auto* prefs = preferences())
        prefs->setFlag (PreferencesData::sampleFileTreeAutoPreview, on);

    showToggle (autoPreviewButton, on);
}

//==============================================================================
// The file is opened after the click, so that a question box or a long load
// does not run inside the tree's mouse handling.
void BrowserComponent::fileDoubleClicked (const juce::File& file)
{
    if (file.isDirectory())
        return;   // the tree opens or closes it

    // A waiting or running preview is stopped, so the file being opened is not heard over it.
    stopTimer();
    stopPreview();
    // postMessage takes the message, and it reaches handleMessage later on the message thread.
    postMessage (new OpenFileMessage (file));
}

bool BrowserComponent::isTakenByPage (int fileType, int page)
{
    // Bank data opens from any page; sample data and importable audio only on the sample page;
    // sequence sets and smf only on the pattern page; every other type is refused.
    switch (fileType)
    {
        case FileFormatManager::bankData:
            return true;
        case FileFormatManager::sampleData:
        case FileFormatManager::importableAudio:
            return page == CommandGui::samplePage;
        case FileFormatManager::sequenceSet:
        case FileFormatManager::smf:
            return page == CommandGui::patternPage;
        default:
            return false;
    }
}

void BrowserComponent::openFile (const juce::File& file)
{
    const juce::ScopedLock scopedLock (treeLock);
    auto* files = context.getFileManager();
    auto* gui = context.getCommandGui();

    // Does nothing when the format manager, the file manager or the GUI is missing.
    if (FileFormatManager::getInstancePointer() == nullptr || files == nullptr || gui == nullptr)
        return;

    if (! isTakenByPage (FileFormatManager::typeOf (file), gui->getCurrentPage()))
        return;

    // onFileOpened runs only when openFromOutside reports that something was opened.
    if (files->openFromOutside (file) != FileManager::Opened::nothing && onFileOpened != nullptr)
        onFileOpened();
}
