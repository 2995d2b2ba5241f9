#pragma once

#include "support/ScriptedFileChoosers.h"
#include "support/ScriptedMessageBoxes.h"
#include "TestSupport.h"

#include "app/MessageEngine.h"
#include "app/SingletonReference.h"
#include "app/TransmitNoticeManager.h"
#include "archive/ArchiveCommands.h"
#include "audio/io/ActionRunner.h"
#include "audio/io/ActionRunner.h"
#include "audio/playback/AudioPlayerManager.h"
#include "commands/ActionManager.h"
#include "commands/CommandContext.h"
#include "commands/ComparisonModel.h"
#include "commands/ReceivedDataRecorder.h"
#include "data/CZQVClipboard.h"
#include "data/DataCenter.h"
#include "device/sessions/BankSelectionState.h"
#include "device/sessions/DeviceConnection.h"
#include "files/FileFormatManager.h"
#include "files/FileManager.h"
#include "history/ActionContext.h"
#include "prefs/PreferencesData.h"
#include "resources/CZQVResource.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <deque>

namespace CommandTestSupport
{
    // The windows as the commands see them: state that tests set, and a
    // record of what the commands asked for.
    struct TestCommandGui : CommandGui
    {
        // Read by isBusy and by GuiBusyFlag, and set by opening and closing the session dialog.
        bool busy = false;
        bool modal = false;
        int page = 1;
        bool waveformEditorShown = true;

        struct SessionDialog { juce::String title; int origin; };
        // One entry per dialog actually opened; refused attempts are not recorded.
        std::vector<SessionDialog> sessionDialogs;
        bool sessionDialogOpen = false;

        struct WriteWarning { bool writeMessage; bool showDontConfirmBox; };
        std::vector<WriteWarning> writeWarnings;
        // Answers are taken front first; when the queue is empty, the write is refused.
        std::deque<bool> writeWarningAnswers;

        // The multiple-file selector's answer and what it stores on OK.
        bool receiveFolderAnswer = false;
        // Used only when receiveFolderAnswer is true.
        juce::File receiveFolder;
        juce::String receivePrefix;
        int receiveFolderAsked = 0;

        // When the queue is empty, the answer is cancelOverwrite.
        std::deque<OverwriteAnswer> overwriteAnswers;
        juce::StringArray overwriteQuestions;

        // The comparisons the compare window was asked to show, the latest last.
        std::vector<std::unique_ptr<ComparisonModel>> comparisons;

        int preferencesShown = 0;
        int bankMemoryShown = 0;
        int aboutShown = 0;

        bool isBusy() const override { return busy; }
        bool isMainComponentModal() const override { return modal; }
        int getCurrentPage() const override { return page; }
        bool isWaveformEditorShown() const override { return waveformEditorShown; }

        // Refuses while busy or while a dialog is open, and marks both on success. Two opens
        // without a close give true, then false, with one recorded dialog.
        bool openSessionDialog (const juce::String& title, int origin) override
        {
            if (busy || sessionDialogOpen)
                return false;
            sessionDialogs.push_back ({ title, origin });
            sessionDialogOpen = busy = true;
            return true;
        }

        // Clears both flags, so a new dialog may open.
        void closeSessionDialog() override { sessionDialogOpen = busy = false; }
        void showPreferencesWindow() override { ++preferencesShown; }
        void showBankMemoryWindow() override { ++bankMemoryShown; }
        void showAboutBox() override { ++aboutShown; }
        void showComparison (std::unique_ptr<ComparisonModel> model) override { comparisons.push_back (std::move (model)); }

        // Every call is recorded, even when no answer is queued.
        bool confirmWriting (bool writeMessage, bool showDontConfirmBox) override
        {
            writeWarnings.push_back ({ writeMessage, showDontConfirmBox });
            if (writeWarningAnswers.empty())
                return false;
            const bool answer = writeWarningAnswers.front();
            writeWarningAnswers.pop_front();
            return answer;
        }

        // Writes the folder and prefix into the selection only on a yes; otherwise the selection
        // is left unchanged.
        bool chooseReceiveFolder (ReceiveBankSelectionState& selection) override
        {
            ++receiveFolderAsked;
            if (receiveFolderAnswer)
            {
                selection.targetFolder = receiveFolder;
                selection.fileNamePrefix = receivePrefix;
            }
            return receiveFolderAnswer;
        }

        OverwriteAnswer askOverwrite (const juce::File& file) override
        {
            // Only the file name is recorded, not the full path.
            overwriteQuestions.add (file.getFileName());
            if (overwriteAnswers.empty())
                return cancelOverwrite;
            const auto answer = overwriteAnswers.front();
            overwriteAnswers.pop_front();
            return answer;
        }
    };

    // The busy flag of the test GUI, for the message boxes.
    struct GuiBusyFlag : BusyFlag
    {
        // Holds a reference to the GUI, so the GUI must outlive the message boxes and choosers
        // that own these flags; it is declared before them.
        explicit GuiBusyFlag (TestCommandGui& g) : gui (g) {}
        bool isFree() const override { return ! gui.busy; }
        void setBusy (bool busy) override { gui.busy = busy; }
        TestCommandGui& gui;
    };

    // Everything the commands work on, as the Host holds it, with an
    // emulated device behind the session manager and scripted message boxes.
    struct CommandBench : CommandContext
    {
        CommandBench();
        ~CommandBench() override;

        DataCenter* getDataCenter() const override { return dataCenter.get(); }
        juce::UndoManager* getUndoManager() const override { return &history; }
        AudioPlayerManager* getPlayerManager() const override { return players.get(); }
        UsbSessionManager* getSessionManager() const override { return &device.getManager(); }
        FileManager* getFileManager() const override { return files.get(); }
        ArchiveCommands* getArchiveCommands() const override { return archive.get(); }
        ReceiveBankSelectionState* getReceiveSelection() const override { return &receiveSelection; }
        WriteBankSelectionState* getWriteSelection() const override { return &writeSelection; }
        // Returns null when guiPresent is false, the way the commands see a session without
        // windows.
        CommandGui* getCommandGui() const override { return guiPresent ? &gui : nullptr; }
        int getCurrentPattern() const override { return currentPattern; }
        void setCurrentPattern (int index) override { currentPattern = index; }
        const WaveSelectedStatus& getWaveSelection() const override { return selection; }
        void setWaveSelection (const WaveSelectedStatus& newSelection) override { selection = newSelection; }
        // Clears only the channel flags, unlike setCurrentSample, which resets the whole
        // selection.
        void clearWaveSelectionFlags() override { selection.channelFlags[0] = selection.channelFlags[1] = 0; }
        WaveGraphViewInfo& getWaveView() override { return view; }
        void setCurrentSample (int index) override;
        void setCurrentPage (int page) override { gui.page = page; }
        void quitApplication() override { ++quitRequests; }

        // Invokes a command as a key or menu item does: only when enabled.
        bool invoke (int commandId);
        // Asks the action manager to fill a fresh description each time, so the name and enabled
        // state reflect the bench's current state.
        CommandDescription describe (int commandId) const;
        juce::String nameOf (int commandId) const { return describe (commandId).name; }
        bool isEnabled (int commandId) const { return describe (commandId).enabled; }

        SampleData& sample (int index) const { return dataCenter->getEditBank().getSample (index); }
        int currentSampleIndex() const { return dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex(); }

        // Constructed first and destroyed last, so these scoped settings cover every later member.
        TestSupport::ScopedUserFolders folders;
        TestSupport::ScopedBufferIds bufferIds;
        SingletonReference<CZQVResource> resources;
        SingletonReference<MessageEngine> engine;
        SingletonReference<PreferencesData> preferences;
        SingletonReference<CZQVClipboard> clipboard;
        SingletonReference<FileFormatManager> fileFormats;
        StringTable parameterStrings { "ParameterStrings" };
        std::unique_ptr<DataCenter> dataCenter;
        std::unique_ptr<AudioPlayerManager> players;
        // Declared just before the device so that it exists when the device's initialiser copies
        // it.
        std::shared_ptr<VirtualPlovara> plovara = std::make_shared<VirtualPlovara>();
        // Mutable because the const getters hand out non-const pointers into it; the same holds
        // for the other mutable members.
        mutable DeviceConnection device { { UsbSessionManager::virtualPort, {}, plovara, {}, false } };
        // Keeps up to 10000000 units and at least one transaction.
        mutable juce::UndoManager history { 10000000, 1 };
        // Built on history, so it must follow it.
        ReceivedDataRecorder recorder { history };
        mutable TestCommandGui gui;
        bool guiPresent = true;
        // Both the boxes and the choosers check and set the GUI's busy flag through their own
        // GuiBusyFlag.
        ScriptedMessageBoxes boxes { std::make_unique<GuiBusyFlag> (gui) };
        ScopedMessageBoxes scopedBoxes { boxes };
        ScriptedFileChoosers choosers { std::make_unique<GuiBusyFlag> (gui) };
        BlockingActionRunner importRunner;
        std::unique_ptr<FileManager> files;
        // The answer of the kit options question: as preset, unless a test says otherwise.
        std::function<bool (KitOptions&)> kitOptionsAnswer = [] (KitOptions&) { return true; };
        std::unique_ptr<ArchiveCommands> archive;
        mutable ReceiveBankSelectionState receiveSelection;
        mutable WriteBankSelectionState writeSelection;
        int currentPattern = 0;
        WaveSelectedStatus selection;
        WaveGraphViewInfo view;
        int quitRequests = 0;
        TransmitNoticeManager notices;
        ActionContext actionContext;
        std::unique_ptr<ScopedActionContext> scopedActionContext;

        // Declared last, so it is built after all the other members and destroyed before them.
        std::unique_ptr<ActionManager> actions;
    };

    // Records the ids and arguments of the broadcasts it hears.
    struct BroadcastRecorder : juce::MessageListener
    {
        // Needs the MessageEngine instance for its whole lifetime.
        BroadcastRecorder() { MessageEngine::getInstancePointer()->addListener (this); }
        ~BroadcastRecorder() override { MessageEngine::getInstancePointer()->removeListener (this); }

        void handleMessage (const juce::Message& message) override
        {
            // Messages that are not broadcasts are ignored.
            if (auto* broadcast = dynamic_cast<const BroadcastMessage*> (&message))
                heard.push_back ({ broadcast->id, broadcast->intArgument });
        }

        // Searches everything heard so far, so waitFor returns at once for a broadcast that
        // already arrived.
        bool hasHeard (int id, int argument = 0) const
        {
            for (auto& h : heard)
                if (h.first == id && h.second == argument)
                    return true;
            return false;
        }

        // Lets the message loop deliver until the broadcast arrives.
        bool waitFor (int id, int argument = 0)
        {
            return TestSupport::dispatchUntil ([&] { return hasHeard (id, argument); });
        }

        std::vector<std::pair<int, int>> heard;
    };

    // Waits for the sessions the manager runs, as the session window does.
    struct SessionWatcher : UsbSessionListener
    {
        explicit SessionWatcher (UsbSessionManager& m) : manager (m) { manager.addListener (this); }
        ~SessionWatcher() override { manager.removeListener (this); }

        void sessionStarted (UsbSession*) override {}
        void sessionProgress (UsbSession*, double) override {}
        void sessionStatus (UsbSession*, const juce::String&) override {}
        void sessionFinished (UsbSession* session, bool success) override
        {
            // The error key is left empty when no session is given.
            ++finished;
            lastResult = success;
            lastErrorKey = session != nullptr ? session->getErrorKey() : juce::String();
        }

        // True when one more session finished within the time.
        bool waitForNext()
        {
            // Counts from the moment of the call, so a session that finished earlier does not
            // satisfy the wait.
            const int before = finished;
            return TestSupport::dispatchUntil ([&] { return finished > before; }, 20000);
        }

        UsbSessionManager& manager;
        int finished = 0;
        bool lastResult = false;
        juce::String lastErrorKey;
    };

    // A sample of the given number of frames, mono, at 48 kHz.
    void fillSample (SampleData& sample, int frames);
}
