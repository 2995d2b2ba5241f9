#pragma once

#include "archive/ArchiveError.h"
#include "archive/BankFolder.h"
#include "archive/KitImportJob.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>

class ActionRunner;
class DataCenter;
class FileChoosers;
class TransmitNoticeManager;

// The editor's commands on folders: the edit bank written to a folder of
// open files and read back from one, and a folder of sounds imported as a
// kit into the edit bank in one undoable step. The long work runs behind
// the action runner (a progress dialog with Cancel in the editor), which
// leaves everything as it was when cancelled; folders are chosen and
// problems told through the file choosers and message boxes. Message
// thread only.
class ArchiveCommands : public juce::MessageListener
{
public:
    // What the commands reach. Anything left empty is not used.
    struct Services
    {
        DataCenter* dataCenter = nullptr;
        juce::UndoManager* undoManager = nullptr;
        FileChoosers* choosers = nullptr;
        ActionRunner* runner = nullptr;
        TransmitNoticeManager* transmitNotices = nullptr;
        // The unsaved-changes check before the edit bank is replaced.
        std::function<bool()> mayDiscardChanges;
        // Asks for a kit's options, the first key preset; false for Cancel.
        std::function<bool (KitOptions&)> askKitOptions;
        // The slot becomes the current sample; the player takes it.
        std::function<void (int slot)> selectSample;
        std::function<void()> refreshPlayer;
    };

    explicit ArchiveCommands (Services services);
    ~ArchiveCommands() override = default;

    // File > Export Bank to Folder...: into a new folder named after the bank
    // in the chosen folder; an existing one only when the user agrees that
    // the export's files replace those of their names in it.
    bool exportBank();

    // File > Import Bank from Folder...: the bank that a bank folder
    // describes becomes the edit bank, as an opened file does (without a
    // file of its own, and with unsaved changes).
    bool importBank();

    // Edit > Import Kit from Folder...: the options asked with C3 preset.
    bool importKit();

    // A folder dropped on a key: imported as a kit from that key once the
    // current event is over.
    void importKitLater (const juce::File& folder, int firstSlot);

    // The kit's options asked with the key preset, then the import.
    bool importKitFolder (const juce::File& folder, int firstSlot);

    void handleMessage (const juce::Message& message) override;

private:
    class KitFolderMessage;

    juce::File chooseFolder (const juce::String& titleKey, int folderKind);
    void run (const juce::String& titleKey, ThreadRunningAction& job);
    static void showProblem (const ArchiveProblem& problem);
    static void showWarnings (const FileWarnings& warnings);
    void storeKit (const KitImportJob& job);

    Services services;
};
