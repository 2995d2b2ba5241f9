/*
 * Implements the controller. The page, the busy flag and the window pointers live here, and the
 * main window only displays them. confirmWriting, chooseReceiveFolder and chooseKitOptions run a
 * modal dialog with busy set around the blocking call. The session dialog stays open after
 * openSessionDialog returns and keeps busy set until it is closed. The tool windows and the
 * compare window are made from the services copied in createMainWindow. The closing broadcasts
 * delete them. Every broadcast is passed on to the main window.
 */
#include "gui/main/GuiController.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "files/FileManager.h"
#include "gui/bankmemory/BankMemoryWindow.h"
#include "gui/bankmemory/MultipleFileSelectorComponent.h"
#include "gui/compare/CompareWindow.h"
#include "gui/dialogs/KitOptionsComponent.h"
#include "gui/dialogs/UsbSessionDialog.h"
#include "gui/dialogs/WriteWarningComponent.h"
#include "gui/main/MainWindow.h"
#include "gui/preferences/PreferencesWindow.h"
#include "gui/widgets/TempDialogWithNoCloseButton.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"
#include "resources/MessageBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The controller's own flag, for the dialogs that hold it while they are up.
class GuiController::ControllerBusyFlag : public BusyFlag
{
public:
    explicit ControllerBusyFlag (GuiController& c) : controller (c) {}

    // This is free exactly when the controller is not busy. It lets a dialog set and clear the
    // controller's own flag through the BusyFlag interface.
    bool isFree() const override { return ! controller.isBusy(); }
    void setBusy (bool isBusy) override { controller.setBusy (isBusy); }

private:
    GuiController& controller;
};

GuiController::GuiController (UsbSessionManager* sessionManager)
    : sessions (sessionManager)
{
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->addListener (this);
}

GuiController::~GuiController()
{
    if (auto* engine = MessageEngine::getInstancePointer())
        engine->removeListener (this);

    // The session dialog was given a pointer to the main window, so it and the other windows are
    // deleted before the main window.
    sessionDialog.reset();
    compareWindow.reset();
    preferencesWindow.reset();
    bankMemoryWindow.reset();
    mainWindow.reset();
}

bool GuiController::createMainWindow (const MainWindow::Services& services)
{
    if (mainWindow == nullptr)
    {
        // The services are copied and kept for the windows that are made later. A second call with
        // a window already present keeps the first copy.
        windowServices = std::make_unique<MainWindow::Services> (services);
        mainWindow = std::make_unique<MainWindow> (services);
        // Applies a page that was chosen before the window existed.
        mainWindow->getMainComponent().setPage (currentPage);
    }

    // Also true when the window already existed.
    return mainWindow != nullptr;
}

void GuiController::setCurrentPage (int page)
{
    // The page is stored even without a window and is applied when the window is made. No range
    // check is done here.
    currentPage = page;

    if (mainWindow != nullptr)
        mainWindow->getMainComponent().setPage (page);
}

bool GuiController::isMainComponentModal() const
{
    if (mainWindow == nullptr)
        return false;

    auto& content = mainWindow->getMainComponent();
    return content.isAboutBoxShown() || content.isCurrentlyBlockedByAnotherModalComponent();
}

void GuiController::handleMessage (const juce::Message& message)
{
    auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message);
    if (broadcast == nullptr)
        return;

    if (broadcast->id == MessageIds::sessionDialogFinished)
        sessionDialogFinished();

    // These windows are only deleted here, after the window announces it is closing.
    if (broadcast->id == MessageIds::bankMemoryWindowClosing)
        bankMemoryWindow.reset();

    if (broadcast->id == MessageIds::preferencesWindowClosing)
        preferencesWindow.reset();

    if (broadcast->id == MessageIds::compareWindowClosing)
        compareWindow.reset();

    // Every broadcast, including the closing messages above, also goes to the main window.
    if (mainWindow != nullptr)
        mainWindow->handleBroadcast (broadcast->id);
}

bool GuiController::isWaveformEditorShown() const
{
    auto* preferences = PreferencesData::getInstancePointer();
    // Without preferences the editor counts as hidden. On any page other than samplePage it is
    // hidden too.
    return currentPage == samplePage
        && preferences != nullptr
        && preferences->getFlag (PreferencesData::showWaveformEditor);
}

bool GuiController::openSessionDialog (const juce::String& title, int origin)
{
    // Refuses while busy, while a session dialog is already open, or without a session manager.
    // Busy is left untouched in each of these cases.
    if (isBusy() || sessionDialog != nullptr || sessions == nullptr)
        return false;

    sessionOrigin = origin;
    // Stays set after this returns, until closeSessionDialog runs.
    setBusy (true);
    sessionDialog = std::make_unique<UsbSessionDialog> (title, *sessions, mainWindow.get());
    return true;
}

void GuiController::closeSessionDialog()
{
    if (sessionDialog == nullptr)
        return;

    sessionDialog.reset();
    // Busy is a single flag, not a count, so closing clears it even if something else had also set
    // it.
    setBusy (false);
}

// The window the session was started from comes back to the front.
void GuiController::sessionDialogFinished()
{
    // A finished message with no dialog open is ignored, and no window is raised.
    if (sessionDialog == nullptr)
        return;

    closeSessionDialog();

    if (auto* origin = sessionOriginWindow())
        origin->toFront (true);
}

juce::Component* GuiController::sessionOriginWindow() const
{
    // If the origin window has already closed, the main window is raised instead. The result is
    // null when no main window exists either.
    if (sessionOrigin == fromBankMemoryWindow && bankMemoryWindow != nullptr)
        return bankMemoryWindow.get();

    if (sessionOrigin == fromPreferencesWindow && preferencesWindow != nullptr)
        return preferencesWindow.get();

    return mainWindow.get();
}

namespace
{
// Brings an open window to the front, or makes it with the main window's
// services once those exist.
template <typename Window>
void showToolWindow (std::unique_ptr<Window>& window, const MainWindow::Services* services)
{
    // Before createMainWindow there are no services, and nothing is made.
    if (window != nullptr)
        window->toFront (true);
    else if (services != nullptr)
        window = std::make_unique<Window> (services->context, services->commandManager, services->actionTarget);
}
}

void GuiController::showBankMemoryWindow()
{
    showToolWindow (bankMemoryWindow, windowServices.get());
}

void GuiController::showPreferencesWindow()
{
    showToolWindow (preferencesWindow, windowServices.get());
}

void GuiController::showComparison (std::unique_ptr<ComparisonModel> model)
{
    if (windowServices == nullptr || model == nullptr)
        return;

    // The old window is deleted before the new one is made, so at most one compare window exists.
    // A null model or missing services leaves the current one in place.
    compareWindow.reset();
    compareWindow = std::make_unique<CompareWindow> (windowServices->context, windowServices->commandManager, std::move (model));
}

void GuiController::showAboutBox()
{
    if (mainWindow != nullptr)
        mainWindow->getMainComponent().showAboutBox();
}

bool GuiController::confirmWriting (bool writeMessage, bool showDontConfirmBox)
{
    if (isBusy())
        return false;

    // The component lives on the stack for the whole modal run. Busy is set only around the
    // blocking call.
    WriteWarningComponent warning (writeMessage, showDontConfirmBox, PreferencesData::getInstancePointer());
    setBusy (true);
    const int result = TempDialogWithNoCloseButton::runModal (CZQVResource::text ("WarnBeforeTransmitting_Title"),
                                                              warning, mainWindow.get());
    setBusy (false);
    // Only result 1 counts as confirmed. Any other result, including a dismissed box, gives false.
    return result == 1;
}

bool GuiController::chooseReceiveFolder (ReceiveBankSelectionState& selection)
{
    if (isBusy())
        return false;

    // With no services the selector gets a null file manager.
    auto* files = windowServices != nullptr ? windowServices->context.getFileManager() : nullptr;
    ControllerBusyFlag flag (*this);
    MultipleFileSelectorComponent selector (selection, files, &flag);
    setBusy (true);
    const int result = TempDialogWithNoCloseButton::runModal (CZQVResource::text ("Command_Name_BankMemoryReceiveBank"),
                                                              selector, mainWindow.get());
    setBusy (false);
    return result == 1;
}

bool GuiController::chooseKitOptions (KitOptions& options)
{
    if (isBusy())
        return false;

    KitOptionsComponent dialog (options);
    setBusy (true);
    const int result = TempDialogWithNoCloseButton::runModal (CZQVResource::text ("Command_Name_ImportKit"),
                                                              dialog, mainWindow.get());
    setBusy (false);
    return result == 1;
}

CommandGui::OverwriteAnswer GuiController::askOverwrite (const juce::File& file)
{
    switch (MessageBoxes::overwriteQuestionBox (file))
    {
        case MessageBoxes::overwrite:   return overwrite;
        case MessageBoxes::saveAsOther: return saveAsOther;
        // Any answer other than overwrite or saveAsOther is treated as cancel.
        default:                        return cancelOverwrite;
    }
}
