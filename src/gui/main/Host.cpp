/*
 * Builds and wires the application's parts, in an order the constructor relies on. The data center
 * comes first, then the player and device session, then the command and undo managers, then the
 * GUI controller, then the objects that take the controller's transmit notices. Most parts are
 * given lambdas that capture this Host, so they read its current state when they are called. Undo
 * changes, page changes and selection changes are broadcast as dataChanged for the views to
 * refresh. The destructor clears each global pointer before the object it names is deleted, and
 * deletes the other members in a fixed order.
 */
#include "gui/main/Host.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "archive/ArchiveCommands.h"
#include "audio/io/SampleImportExportManager.h"
#include "audio/playback/AudioPlayerManager.h"
#include "audio/playback/X3872AudioDeviceManager.h"
#include "commands/ActionManager.h"
#include "commands/CommandIds.h"
#include "commands/ReceivedDataRecorder.h"
#include "data/AllData.h"
#include "data/AudioBuffer.h"
#include "data/BankData.h"
#include "data/CZQVClipboard.h"
#include "data/DataCenter.h"
#include "data/GlobalData.h"
#include "device/sessions/BankSelectionState.h"
#include "device/sessions/DeviceConnection.h"
#include "device/sessions/ItemSession.h"
#include "device/transport/DeviceChangeNotifier.h"
#include "files/FileFormatManager.h"
#include "files/FileManager.h"
#include "gui/dialogs/AlertWindowMessageBoxes.h"
#include "gui/dialogs/JuceFileChoosers.h"
#include "gui/dialogs/ThreadRunningDialog.h"
#include "gui/main/ActionCommandTarget.h"
#include "gui/main/EventLoopWaker.h"
#include "gui/main/GuiController.h"
#include "gui/main/GuiControllerBusyFlag.h"
#include "gui/main/MainWindow.h"
#include "gui/main/MenuBarManager.h"
#include "gui/widgets/FontManager.h"
#include "gui/widgets/ImageResourceManager.h"
#include "history/ActionContext.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"
#include "resources/DebugLogger.h"
#include "resources/GuiTranslations.h"
#include "resources/ResourceLanguage.h"
#include "resources/StringTable.h"

#include <utility>

namespace
{
// The undo manager keeps at most this many units, and always at least one transaction.
constexpr int undoMaximumUnits = 10000000;
constexpr int undoMinimumTransactions = 1;
// The top page setCurrentPage accepts. noPage is the bottom.
constexpr int highestPage = 4;

// Tells the Host, after the current event, to show its startup messages.
struct StartupMessagesDue : juce::Message {};
}

Host::Host()
{
    if (resources.get() != nullptr)
        GuiTranslations::install();

    useSystemGuiFont();

    parameterStrings = std::make_unique<StringTable> ("ParameterStrings");

    // An unusable data center stops construction here and leaves the later members null, which
    // isReady reports.
    if (! createDataCenter())
        return;

    // The player hooks check guiController for null, because the player exists before the
    // controller.
    createPlayerManager();
    startSessionManager();

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    undoManager = std::make_unique<juce::UndoManager> (undoMaximumUnits, undoMinimumTransactions);
    // Every undo manager change reaches changeListenerCallback.
    undoManager->addChangeListener (this);
    receivedDataRecorder = std::make_unique<ReceivedDataRecorder> (*undoManager);
    // A static sink is registered here. The destructor clears it before it deletes the recorder.
    ItemSession::setReceivedDataSink (receivedDataRecorder.get());

    // This runs after the player exists, so the play-selection flag reaches it.
    applyPreferences();

    // The controller must exist before installActionContext and createFileManager, because both
    // take its transmit notice manager.
    guiController = std::make_unique<GuiController> (getSessionManager());
    installActionContext();
    messageBoxes = std::make_unique<AlertWindowMessageBoxes> (std::make_unique<GuiControllerBusyFlag>());
    MessageBoxes::setCurrent (messageBoxes.get());
    createFileManager();
    createCommands();

    if (auto* engine = messageEngine.get())
        engine->addListener (this);
}

Host::~Host()
{
    if (auto* engine = messageEngine.get())
        engine->removeListener (this);

    // The menu bar is taken off the window before menuBar is deleted.
    if (guiController != nullptr && guiController->getMainWindow() != nullptr)
        guiController->getMainWindow()->removeMenuBar();

    menuBar.reset();
    // The command manager's first target is cleared before commandTarget is deleted.
    if (commandManager != nullptr)
        commandManager->setFirstCommandTarget (nullptr);
    commandTarget.reset();
    actionManager.reset();
    fileManager.reset();
    importDialog.reset();
    fileChoosers.reset();
    // Each global pointer is cleared before the object it points to is deleted.
    MessageBoxes::setCurrent (nullptr);
    messageBoxes.reset();
    ActionContext::setCurrent (nullptr);
    actionContext.reset();
    guiController.reset();

    ItemSession::setReceivedDataSink (nullptr);
    receivedDataRecorder.reset();
    if (undoManager != nullptr)
        undoManager->removeChangeListener (this);

    undoManager.reset();
    commandManager.reset();
    device.reset();

    // The audio settings are saved while the player still exists.
    keepAudioDeviceSettings();
    playerManager.reset();
    dataCenter.reset();
    parameterStrings.reset();

    GuiTranslations::remove();
}

void Host::useSystemGuiFont()
{
    const auto language = resources.get() != nullptr ? resources.get()->getLanguage() : ResourceLanguage::current();

    if (auto typeface = FontManager::systemGuiTypeface (language))
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
}

// A bank memory that cannot be used stops the start-up: the program
// cannot run without it.
bool Host::createDataCenter()
{
    dataCenter = std::make_unique<DataCenter> (*parameterStrings);

    // A data center with no AllData is accepted. Only AllData that is present but invalid fails.
    if (dataCenter->getAllData() != nullptr && ! dataCenter->getAllData()->isValid())
    {
        dataCenter.reset();
        return false;
    }
    return true;
}

void Host::createPlayerManager()
{
    AudioPlayerManager::Hooks hooks;
    // The player reads samples straight from the edit bank by index.
    hooks.getSample = [this] (int index) -> const SampleData* { return &dataCenter->getEditBank().getSample (index); };
    hooks.getSelection = [this] { return waveSelection; };
    hooks.canPlay = [this] { return guiController != nullptr && guiController->getCurrentPage() == CommandGui::samplePage; };
    hooks.showMessage = [this] (const juce::String& key) { showOrKeepMessage (key); };

    std::unique_ptr<juce::XmlElement> settings;
    if (auto* prefs = preferences.get())
        settings = prefs->getAudioDeviceSettings();
    // With no preferences, or nothing saved, the engine starts from an empty settings element.
    if (settings == nullptr)
        settings = std::make_unique<juce::XmlElement> (PreferencesData::audioDeviceSettingsTag);

    playerManager = std::make_unique<AudioPlayerManager> (
        std::make_unique<AudioEngine> (AudioDeviceSettings (*settings), AudioEngine::createPlatformDeviceTypes()),
        std::move (hooks));

    // Whenever the data center changes a sample, the player reloads it.
    dataCenter->setSampleChangedHook ([this] (int index) { playerManager->reloadSample (index); });
}

// What the undoable actions reach besides the edit bank.
void Host::installActionContext()
{
    actionContext = std::make_unique<ActionContext>();
    actionContext->dataCenter = dataCenter.get();
    actionContext->transmitNotices = &guiController->getTransmitNoticeManager();
    // Without a session manager, both device callbacks stay empty.
    if (auto* sessions = getSessionManager())
    {
        actionContext->sendParameterChange = [sessions] (int block, int parameter, int value)
        {
            sessions->sendParameterChange (block, parameter, value);
        };
        actionContext->deviceTakesParameterChanges = [sessions] { return sessions->takesParameterChanges(); };
    }
    actionContext->refreshPlayer = [this] (int index) { playerManager->reloadSample (index); };
    // Clearing through setWaveSelection also broadcasts dataChanged.
    actionContext->clearWaveSelection = [this] { setWaveSelection ({}); };
    ActionContext::setCurrent (actionContext.get());
}

void Host::createFileManager()
{
    fileChoosers = std::make_unique<JuceFileChoosers> (std::make_unique<GuiControllerBusyFlag>());
    importDialog = std::make_unique<ThreadRunningDialog> (std::make_unique<GuiControllerBusyFlag>());

    FileManager::Services services;
    services.dataCenter = dataCenter.get();
    services.undoManager = undoManager.get();
    services.choosers = fileChoosers.get();
    services.importRunner = importDialog.get();
    services.transmitNotices = &guiController->getTransmitNoticeManager();
    services.guiExists = [this] { return guiController != nullptr; };
    services.refreshPlayer = [this] { playerManager->reloadSample (dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex()); };
    // The file manager's clear only zeroes the channel flags (see clearWaveSelectionFlags), while
    // the action context's clear drops the whole selection.
    services.clearWaveSelection = [this] { clearWaveSelectionFlags(); };
    services.currentPattern = [this] { return currentPattern; };
    fileManager = std::make_unique<FileManager> (std::move (services));

    ArchiveCommands::Services archiveServices;
    archiveServices.dataCenter = dataCenter.get();
    archiveServices.undoManager = undoManager.get();
    archiveServices.choosers = fileChoosers.get();
    archiveServices.runner = importDialog.get();
    archiveServices.transmitNotices = &guiController->getTransmitNoticeManager();
    // fileManager is read when the lambda is called, and by then it has been made.
    archiveServices.mayDiscardChanges = [this] { return fileManager->mayDiscardChanges(); };
    archiveServices.askKitOptions = [this] (KitOptions& options) { return guiController->chooseKitOptions (options); };
    archiveServices.selectSample = [this] (int slot) { setCurrentSample (slot); };
    archiveServices.refreshPlayer = [this] { playerManager->reloadSample (dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex()); };
    archiveCommands = std::make_unique<ArchiveCommands> (std::move (archiveServices));
}

void Host::createCommands()
{
    receiveSelection = std::make_unique<ReceiveBankSelectionState>();
    writeSelection = std::make_unique<WriteBankSelectionState>();

    // The last receive folder is restored from the preferences.
    if (auto* prefs = preferences.get())
        receiveSelection->targetFolder = juce::File (prefs->getText (PreferencesData::lastBankReceiveTargetFolder));

    actionManager = std::make_unique<ActionManager> (*this);
    commandTarget = std::make_unique<ActionCommandTarget> (*actionManager);
    commandManager->registerAllCommandsForTarget (commandTarget.get());
    menuBar = std::make_unique<MenuBarManager> (*commandManager, *this);

    // Effects are transmitted through the command manager, once its commands are registered.
    actionContext->transmitEffect = [this] { commandManager->invokeDirectly (CommandIds::transmitEffect, true); };
}

bool Host::createMainWindow()
{
    // This needs a constructor that completed: guiController, commandManager and commandTarget are
    // dereferenced here.
    return guiController->createMainWindow ({ *this, *commandManager, *commandTarget, menuBar.get() });
}

void Host::showOrKeepMessage (const juce::String& messageKey)
{
    // Before the main window exists, messages are queued for showStartupMessages.
    if (guiController != nullptr && guiController->getMainWindow() != nullptr)
        MessageBoxes::errorBox (messageKey);
    else
        startupMessages.add (messageKey);
}

// After the current event, so that the main window is painted first.
void Host::showStartupMessages()
{
    // The message is posted to this Host and handled in handleMessage.
    postMessage (new StartupMessagesDue());
}

CommandGui* Host::getCommandGui() const
{
    return guiController.get();
}

void Host::setCurrentSample (int index)
{
    auto& samples = dataCenter->getEditBank().getSampleSet();
    // Choosing the sample that is already current keeps the wave selection.
    if (samples.getCurrentSampleIndex() == index)
        return;

    samples.setCurrentSampleIndex (index);
    playerManager->selectSample (index);
    // A new current sample clears the selection, which also broadcasts dataChanged.
    setWaveSelection ({});
}

// A quit requested inside a modal loop (the unsaved-changes question) would
// otherwise wait for the next event before the program ends.
void Host::quitApplication()
{
    // Quit is requested first, and then the loop is woken so it sees the request. The waker is
    // made on the first quit and kept.
    juce::JUCEApplicationBase::quit();

    if (quitWaker == nullptr)
        quitWaker = std::make_unique<EventLoopWaker>();
    quitWaker->wake();
}

// The device named on the command line or by PLOVARA_DEVICE. A port that
// does not open now is opened when a device arrives.
void Host::startSessionManager()
{
    juce::StringArray tokens;
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        tokens = app->getCommandLineParameterArray();

    device = std::make_unique<DeviceConnection> (DeviceConnection::fromCommandLine (tokens));
    device->getManager().setParameterChangeSettings (
        [this] { return preferences.get() != nullptr && preferences.get()->getFlag (PreferencesData::enableParameterChange); },
        [this] { return dataCenter->getGlobalData().getField (GlobalData::globalMidiChannel); });
    device->open();
}

UsbSessionManager* Host::getSessionManager() const
{
    return device != nullptr ? &device->getManager() : nullptr;
}

void Host::applyPreferences()
{
    auto* prefs = preferences.get();
    if (prefs == nullptr)
        return;

    // Only a positive scale replaces the default. Zero or a negative value keeps it.
    if (const int scale = prefs->getNumber (PreferencesData::waveGraphViewScale); scale > 0)
        waveView.scale = scale;

    if (playerManager != nullptr)
        playerManager->setPlaySelection (prefs->getFlag (PreferencesData::audioPlaySelection));
}

void Host::keepAudioDeviceSettings()
{
    if (playerManager != nullptr && preferences.get() != nullptr)
        if (auto xml = playerManager->getEngine().getSettings().createXml())
            preferences.get()->setAudioDeviceSettings (*xml);
}

bool Host::isReady() const
{
    return resources.get() != nullptr
        && preferences.get() != nullptr
        && messageEngine.get() != nullptr
        && deviceChanges.get() != nullptr
        && dataCenter != nullptr
        && playerManager != nullptr
        && guiController != nullptr
        && commandManager != nullptr
        && undoManager != nullptr
        && fileManager != nullptr;
}

void Host::setWaveSelection (const WaveSelectedStatus& selection)
{
    waveSelection = selection;

    if (playerManager != nullptr)
        playerManager->updateSelection();

    MessageEngine::broadcast (MessageIds::dataChanged);
}

void Host::clearWaveSelectionFlags()
{
    auto selection = waveSelection;
    // Only the two channel flags are zeroed. The rest of the selection is kept.
    selection.channelFlags[0] = selection.channelFlags[1] = 0;
    setWaveSelection (selection);
}

void Host::setCurrentPage (int page)
{
    // Out-of-range pages are ignored: for example, 5 is above highestPage. A change is also
    // refused while the main component is modal.
    if (page < CommandGui::noPage || page > highestPage || guiController == nullptr || guiController->isMainComponentModal())
        return;

    const int previousPage = guiController->getCurrentPage();
    if (previousPage == page)
        return;

    guiController->setCurrentPage (page);

    // Leaving the sample page stops playback.
    if (previousPage == CommandGui::samplePage && playerManager != nullptr)
        playerManager->stop();

    MessageEngine::broadcast (MessageIds::dataChanged);
}

void Host::handleMessage (const juce::Message& message)
{
    if (dynamic_cast<const StartupMessagesDue*> (&message) != nullptr)
    {
        // The list is emptied before the boxes are shown, so each queued key is shown once.
        for (auto& key : std::exchange (startupMessages, {}))
            MessageBoxes::errorBox (key);
    }

    if (auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message))
        if (broadcast->id == MessageIds::openCurrentFile)
            openCurrentFile();
}

void Host::openCurrentFile()
{
    // A file opens only when one is set, the file formats and manager exist, and the GUI is
    // neither busy nor modal.
    if (currentFile == juce::File() || fileFormats.get() == nullptr || fileManager == nullptr
        || guiController == nullptr || guiController->isBusy() || guiController->isMainComponentModal())
        return;

    // A file that opened as patterns switches to the pattern page.
    if (fileManager->openFromOutside (currentFile) == FileManager::Opened::patterns)
        setCurrentPage (CommandGui::patternPage);
}

void Host::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // This covers performing, undoing and redoing, and each one broadcasts dataChanged so the
    // views refresh.
    if (source == undoManager.get())
        MessageEngine::broadcast (MessageIds::dataChanged);
}
