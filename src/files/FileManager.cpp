/*
 * Carries out the file commands. Each command picks a file through the injected choosers, or takes
 * one it is given, and reads or writes it through DataFileAccess. Every failure comes back as a
 * message key that succeeded shows in an error box, so most methods end with a plain boolean.
 * Changes to the edit bank run as named undo transactions when an undo manager is present;
 * otherwise the actions simply run. Replacing the whole bank also clears the history and the
 * transmit notices. Sample files are not loaded on the spot: handOverSampleFile posts a message to
 * this listener, and handleMessage loads or imports the file once the current event has returned.
 */
#include "files/FileManager.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "app/TransmitNoticeManager.h"
#include "audio/io/ActionRunner.h"
#include "audio/io/SampleImportExportManager.h"
#include "audio/io/ThreadRunningSampleImporter.h"
#include "data/DataCenter.h"
#include "data/smf/SequenceDataExporter.h"
#include "data/smf/SequenceDataImporter.h"
#include "files/DataFileAccess.h"
#include "files/FileFormatManager.h"
#include "history/SetNewActions.h"
#include "history/TransactionNames.h"

// Message 25: a sample file to load or import into a slot once the current
// event is over.
class FileManager::SampleFileMessage : public BroadcastMessage
{
public:
    // The slot index travels as the message's int argument, which handleMessage reads back as
    // intArgument.
    SampleFileMessage (int sampleIndex, const juce::File& sampleFile)
        : BroadcastMessage (MessageIds::loadSampleFile, sampleIndex), file (sampleFile) {}

    // The file is held by value, so the message still names it after the caller's reference is
    // gone.
    const juce::File file;
};

// The services are moved in and kept for the manager's whole lifetime.
FileManager::FileManager (Services servicesToUse)
    : services (std::move (servicesToUse))
{
}

//==============================================================================
bool FileManager::succeeded (const juce::String& failureKey)
{
    // An empty key means the step worked, so no box is shown.
    if (failureKey.isEmpty())
        return true;

    // Any other key is shown to the user here, so callers only pass the false on and do no
    // reporting of their own.
    MessageBoxes::errorBox (failureKey);
    return false;
}

bool FileManager::fileWritten (const juce::String& failureKey)
{
    // Only a write that succeeded tells listeners that a file was written.
    if (! succeeded (failureKey))
        return false;

    MessageEngine::broadcast (MessageIds::fileWritten);
    return true;
}

// Returns a default File when there are no choosers. Callers compare the result with juce::File(),
// so a cancelled dialog and missing choosers both end the command quietly.
juce::File FileManager::chooseToOpen (const juce::String& titleKey, const juce::StringArray& extensions, int folderKind)
{
    if (services.choosers == nullptr)
        return {};

    return services.choosers->chooseFileToOpen ({ titleKey, extensions, folderKind });
}

juce::File FileManager::chooseToSave (const juce::String& titleKey, const juce::String& extension, int folderKind)
{
    if (services.choosers == nullptr)
        return {};

    // The single extension is wrapped in a StringArray so that the open and save choosers share
    // one options layout.
    return services.choosers->chooseFileToSave ({ titleKey, juce::StringArray (extension), folderKind });
}

void FileManager::beginTransaction (const juce::String& name)
{
    if (services.undoManager != nullptr)
        services.undoManager->beginNewTransaction (name);
}

// This takes ownership of the raw action on both branches: the undo manager keeps it, or the
// unique_ptr below deletes it.
void FileManager::perform (juce::UndoableAction* action)
{
    if (services.undoManager != nullptr)
    {
        services.undoManager->perform (action);
        return;
    }

    // Without a history the change is made all the same.
    std::unique_ptr<juce::UndoableAction> owned (action);
    // The change takes effect, but with no history it cannot be undone.
    owned->perform();
}

void FileManager::tellPlayer()
{
    if (services.refreshPlayer)
        services.refreshPlayer();
}

// After the whole edit bank was replaced: nothing of the old one can be
// undone, and the device holds none of the new one.
void FileManager::bankReplaced()
{
    if (services.undoManager != nullptr)
        services.undoManager->clearUndoHistory();
    if (services.transmitNotices != nullptr)
        services.transmitNotices->clearAll();

    tellPlayer();
    // Listeners re-read the data after the player has been refreshed.
    MessageEngine::broadcast (MessageIds::dataChanged);
}

//==============================================================================
bool FileManager::mayDiscardChanges()
{
    // guiExists counts as false when the callback is unset. Save is handed over as the save step,
    // so agreeing to save in the check takes the normal Save path, including Save As when the
    // document has no file yet.
    const bool guiExists = services.guiExists && services.guiExists();
    return discardChecker.mayDiscardChanges (services.dataCenter, guiExists, [this] { return save(); });
}

void FileManager::newBank()
{
    auto* dataCenter = services.dataCenter;

    // A missing data center, or the user keeping unsaved changes, leaves the bank untouched.
    if (dataCenter == nullptr || ! mayDiscardChanges())
        return;

    dataCenter->getEditBank().resetToDefaults();
    dataCenter->clearModified();
    // With no document file, the next Save goes through Save As and asks for a name.
    dataCenter->setDocumentFile ({});
    bankReplaced();
}

bool FileManager::openBank()
{
    if (! mayDiscardChanges())
        return false;

    const auto file = chooseToOpen ("Command_Name_BankData_Open", { FileFormatManager::bankExtension }, ChooserFolder::bank);
    // A cancelled chooser returns a default File, which ends the command with false and no
    // message.
    return file != juce::File() && openBankFile (file);
}

bool FileManager::openBankFile (const juce::File& file)
{
    auto* dataCenter = services.dataCenter;

    // The existence check runs first so that a missing file gets its own message rather than a
    // read error.
    if (dataCenter == nullptr || ! succeeded (DataFileAccess::checkExists (file)))
        return false;

    // The file is read into a temporary bank first, so a failed read leaves the edit bank as it
    // was.
    BankData bank;

    if (! succeeded (DataFileAccess::read (bank, file)))
        return false;

    // The edit bank takes the new data only after the whole read has succeeded.
    dataCenter->getEditBank().takeFrom (std::move (bank));
    dataCenter->clearModified();
    dataCenter->setDocumentFile (file);

    if (services.clearWaveSelection)
        services.clearWaveSelection();

    bankReplaced();
    return true;
}

bool FileManager::save()
{
    if (services.dataCenter == nullptr)
        return false;

    const auto file = services.dataCenter->getDocumentFile();
    // An empty document file, for example after newBank, sends Save on to Save As.
    return file == juce::File() ? saveAs() : writeEditBank (file);
}

bool FileManager::saveAs()
{
    if (services.dataCenter == nullptr)
        return false;

    const auto file = chooseToSave ("Command_Name_BankData_SaveAs", FileFormatManager::bankExtension, ChooserFolder::bank);
    // A cancelled chooser writes nothing. A successful write makes the chosen file the document
    // file, so later Saves write there.
    return file != juce::File() && writeEditBank (file);
}

bool FileManager::writeEditBank (const juce::File& file)
{
    auto* dataCenter = services.dataCenter;

    // On failure the modified flag and the document file stay as they were.
    if (! succeeded (DataFileAccess::write (dataCenter->getEditBank(), file)))
        return false;

    dataCenter->clearModified();
    dataCenter->setDocumentFile (file);
    // Both dataChanged and fileWritten are broadcast, since the modified flag and the document
    // file have just changed.
    MessageEngine::broadcast (MessageIds::dataChanged);
    MessageEngine::broadcast (MessageIds::fileWritten);
    return true;
}

//==============================================================================
void FileManager::openSample (int sampleIndex)
{
    auto extensions = SampleImportExportManager::getImportableExtensions();
    // The program's own sample extension goes first, ahead of the importable audio extensions.
    extensions.insert (0, FileFormatManager::sampleExtension);

    const auto file = chooseToOpen ("Command_Name_Sample_Load", extensions, ChooserFolder::sample);

    if (file != juce::File())
        handOverSampleFile (sampleIndex, file);
}

bool FileManager::handOverSampleFile (int sampleIndex, const juce::File& file)
{
    // The slot must lie from 0 to SampleSet::numSamples - 1 and the file must exist. Both are
    // checked before anything is posted, so these refusals show at once.
    if (! isSampleIndex (sampleIndex) || ! succeeded (DataFileAccess::checkExists (file)))
        return false;

    const int type = FileFormatManager::typeOf (file);

    // Any other type shows the unsupported-format message; succeeded then returns false because
    // the key is not empty.
    if (type != FileFormatManager::sampleData && type != FileFormatManager::importableAudio)
        return succeeded ("Error_FileUnsupportedFormat");

    // The message is posted to this listener, so the load or import runs after the current event
    // has returned.
    postMessage (new SampleFileMessage (sampleIndex, file));
    return true;
}

void FileManager::handleMessage (const juce::Message& message)
{
    // Messages of any other class are ignored.
    const auto* sampleFile = dynamic_cast<const SampleFileMessage*> (&message);

    if (sampleFile == nullptr || sampleFile->id != MessageIds::loadSampleFile || services.dataCenter == nullptr)
        return;

    // The type is read again when the message is handled. Anything that is not sampleData was
    // accepted as importable audio and is imported.
    if (FileFormatManager::typeOf (sampleFile->file) == FileFormatManager::sampleData)
        loadSampleFile (sampleFile->intArgument, sampleFile->file);
    else
        importAudioFile (sampleFile->intArgument, sampleFile->file);
}

void FileManager::loadSampleFile (int sampleIndex, const juce::File& file)
{
    // Sample memory is checked before the file is read at all.
    if (! succeeded (DataFileAccess::checkSampleMemoryToLoad (services.dataCenter->getEditBank())))
        return;

    SampleData sample;

    // The fit check runs only after the read succeeded, and the sample is stored only when both
    // checks pass.
    if (succeeded (DataFileAccess::read (sample, file))
        && succeeded (DataFileAccess::checkSampleFits (services.dataCenter->getEditBank(), sampleIndex, sample)))
        storeNewSample (TransactionNames::loadSample, sampleIndex, sample);
}

void FileManager::importAudioFile (int sampleIndex, const juce::File& file)
{
    const auto& bank = services.dataCenter->getEditBank();

    // The memory check runs, and may show its message, even when no import runner is set, in which
    // case nothing is imported.
    if (! succeeded (DataFileAccess::checkSampleMemoryToLoad (bank)) || services.importRunner == nullptr)
        return;

    // The import replaces the slot, so the slot's own memory counts as free.
    const auto& slot = bank.getSample (sampleIndex);
    // For example, 1000 free plus a 300-sized slot gives the importer a limit of 1300.
    const juce::int64 freeMemory = bank.getFreeSampleMemory() + slot.getMemorySize();

    SampleData imported;
    // The lambda captures the value, so the importer sees a fixed limit however long it runs.
    ThreadRunningSampleImporter job (imported, file, [freeMemory] { return freeMemory; });
    services.importRunner->run ("Command_Name_Sample_Import", job);

    // When the job does not succeed, neither the slot nor the history is touched.
    if (! job.hasSucceeded())
        return;

    ThreadRunningSampleImporter::takeOverSlot (imported, slot, file);
    storeNewSample (TransactionNames::importSample, sampleIndex, imported);
}

// The shared last step of loading and importing: one named transaction holding a single
// SetNewSampleAction. The player is then refreshed and dataChanged is broadcast.
void FileManager::storeNewSample (const juce::String& transactionName, int sampleIndex, const SampleData& sample)
{
    beginTransaction (transactionName);
    perform (new SetNewSampleAction (sampleIndex, sample));
    tellPlayer();
    MessageEngine::broadcast (MessageIds::dataChanged);
}

bool FileManager::saveSample (int sampleIndex)
{
    if (services.dataCenter == nullptr || ! isSampleIndex (sampleIndex))
        return false;

    const auto file = chooseToSave ("Command_Name_Sample_Save", FileFormatManager::sampleExtension, ChooserFolder::sample);

    // Writes the slot's sample to its own file; the document file and the modified flag are left
    // alone.
    return file != juce::File()
        && fileWritten (DataFileAccess::write (services.dataCenter->getEditBank().getSample (sampleIndex), file));
}

bool FileManager::exportSample (int sampleIndex, AudioFormat format)
{
    if (services.dataCenter == nullptr || ! isSampleIndex (sampleIndex))
        return false;

    // Any format other than wave gets the AIFF title and extension.
    const bool wave = format == AudioFormat::wave;
    const auto file = chooseToSave (wave ? "Command_Name_Sample_Export_Wav" : "Command_Name_Sample_Export_Aiff",
                                    wave ? FileFormatManager::waveExtension : FileFormatManager::aiffExtension,
                                    ChooserFolder::importableSample);

    // The target is checked for writability before any export work starts.
    return file != juce::File()
        && succeeded (DataFileAccess::checkWritable (file))
        && writeAudio (services.dataCenter->getEditBank().getSample (sampleIndex), file, format);
}

bool FileManager::writeAudio (const SampleData& sample, const juce::File& file, AudioFormat format)
{
    // exportToFile reports through its errorKey, which is empty on success.
    if (! succeeded (SampleImportExportManager::exportToFile (sample, file, format).errorKey))
        return false;

    MessageEngine::broadcast (MessageIds::fileWritten);
    return true;
}

//==============================================================================
bool FileManager::loadPatternSet()
{
    const auto file = chooseToOpen ("Command_Name_Sequence_Load", { FileFormatManager::sequenceSetExtension },
                                    ChooserFolder::pattern);
    // The data-center check is left to loadPatternSetFile, which also handles files named from
    // outside.
    return file != juce::File() && loadPatternSetFile (file);
}

bool FileManager::loadPatternSetFile (const juce::File& file)
{
    if (services.dataCenter == nullptr || ! succeeded (DataFileAccess::checkExists (file)))
        return false;

    SequenceSet patterns;

    // The set must both read cleanly and fit before any pattern is replaced.
    if (! succeeded (DataFileAccess::read (patterns, file))
        || ! succeeded (DataFileAccess::checkPatternSetFits (patterns)))
        return false;

    // All the replacements share one transaction, so a single undo brings back every pattern.
    beginTransaction (TransactionNames::loadSequence);

    for (int i = 0; i < SequenceSet::numPatterns; ++i)
        perform (new SetNewSequenceAction (i, *patterns.getPattern (i)));

    MessageEngine::broadcast (MessageIds::dataChanged);
    return true;
}

bool FileManager::savePatternSet()
{
    if (services.dataCenter == nullptr)
        return false;

    const auto file = chooseToSave ("Command_Name_Sequence_Save", FileFormatManager::sequenceSetExtension,
                                    ChooserFolder::pattern);
    return file != juce::File()
        && fileWritten (DataFileAccess::write (services.dataCenter->getEditBank().getSequenceSet(), file));
}

bool FileManager::importSmf (int patternIndex)
{
    const auto file = chooseToOpen ("Command_Name_Sequence_ImportSmf", { FileFormatManager::smfExtension },
                                    ChooserFolder::importablePattern);
    return file != juce::File() && importSmfFile (file, patternIndex);
}

bool FileManager::importSmfFile (const juce::File& file, int patternIndex)
{
    auto* dataCenter = services.dataCenter;

    // Returns false when the pattern index does not resolve through getPattern, when the file is
    // missing, or when pattern memory is short.
    if (dataCenter == nullptr || dataCenter->getEditBank().getPattern (patternIndex) == nullptr
        || ! succeeded (DataFileAccess::checkExists (file))
        || ! succeeded (DataFileAccess::checkPatternMemoryToLoad (dataCenter->getEditBank())))
        return false;

    // The import keeps the pattern's keyboard-mode sample unless the file
    // names another.
    const auto& global = dataCenter->getGlobalData();
    // The importer works on a copy, so the edit bank changes only when the action is performed.
    SequenceData pattern (*dataCenter->getEditBank().getPattern (patternIndex));
    SequenceDataImporter importer;
    // The importer is given the global and keyboard MIDI channels from the global data.
    const int result = importer.importSmf (file, pattern, global.getField (GlobalData::globalMidiChannel),
                                           global.getField (GlobalData::keyboardMidiChannel));

    // A failed import shows the importer's result key.
    if (result == SequenceDataImporter::failed)
        return succeeded (importer.getResultMessageKey());

    // The fit check can only come after the import, once the new pattern's size is known.
    if (! succeeded (DataFileAccess::checkPatternFits (dataCenter->getEditBank(), patternIndex, pattern)))
        return false;

    beginTransaction (TransactionNames::importSmf);
    perform (new SetNewSequenceAction (patternIndex, pattern));
    MessageEngine::broadcast (MessageIds::dataChanged);

    // A cut import keeps what fit; the user learns that the rest was left out.
    succeeded (importer.getNoticeMessageKey());
    return true;
}

bool FileManager::exportSmf (int patternIndex)
{
    auto* dataCenter = services.dataCenter;
    // The pattern is null when there is no data center or the index does not resolve.
    const auto* pattern = dataCenter != nullptr ? dataCenter->getEditBank().getPattern (patternIndex) : nullptr;

    if (pattern == nullptr)
        return false;

    const auto file = chooseToSave ("Command_Name_Sequence_ExportSmf", FileFormatManager::smfExtension,
                                    ChooserFolder::importablePattern);

    if (file == juce::File())
        return false;

    // This notice is shown before the writability check, and the export goes ahead after it.
    if (SequenceDataExporter::needsRecordedLengthNotice (*pattern))
        MessageBoxes::errorBox (SequenceDataExporter::recordedLengthNoticeKey);

    if (! succeeded (DataFileAccess::checkWritable (file)))
        return false;

    const auto& global = dataCenter->getGlobalData();
    SequenceDataExporter exporter;
    const bool exported = exporter.exportSmf (*pattern, file, global.getField (GlobalData::globalMidiChannel),
                                              global.getField (GlobalData::keyboardMidiChannel));

    // An empty key on success lets fileWritten broadcast; otherwise the exporter's message is
    // shown.
    return fileWritten (exported ? juce::String() : exporter.getResultMessageKey());
}

//==============================================================================
bool FileManager::loadGlobalData()
{
    auto* dataCenter = services.dataCenter;

    if (dataCenter == nullptr)
        return false;

    const auto file = chooseToOpen ("Command_Name_Global_Load", { FileFormatManager::globalExtension },
                                    ChooserFolder::global);

    if (file == juce::File() || ! succeeded (DataFileAccess::checkExists (file)))
        return false;

    GlobalData global;

    // The file is read into a temporary first, so a failed read leaves the current global data
    // unchanged.
    if (! succeeded (DataFileAccess::read (global, file)))
        return false;

    dataCenter->getGlobalData().copyFrom (global);
    // Loading global data is not recorded in the undo history, but it marks the document as
    // modified.
    dataCenter->setModified();
    MessageEngine::broadcast (MessageIds::dataChanged);
    return true;
}

bool FileManager::saveGlobalData()
{
    if (services.dataCenter == nullptr)
        return false;

    const auto file = chooseToSave ("Command_Name_Global_Save", FileFormatManager::globalExtension,
                                    ChooserFolder::global);
    return file != juce::File() && fileWritten (DataFileAccess::write (services.dataCenter->getGlobalData(), file));
}

//==============================================================================
juce::File FileManager::chooseBackupFile()
{
    return chooseToSave ("Command_Name_BankMemoryBackup", FileFormatManager::allDataExtension, ChooserFolder::backup);
}

bool FileManager::writeBankMemory (const juce::File& file)
{
    // getAllData may return null, and then nothing is written.
    auto* allData = services.dataCenter != nullptr ? services.dataCenter->getAllData() : nullptr;
    return allData != nullptr && fileWritten (DataFileAccess::write (*allData, file));
}

bool FileManager::restoreBankMemory()
{
    const auto file = chooseToOpen ("Command_Name_BankMemoryRestore", { FileFormatManager::allDataExtension },
                                    ChooserFolder::backup);
    return file != juce::File() && readBankMemory (file);
}

bool FileManager::readBankMemory (const juce::File& file)
{
    auto* allData = services.dataCenter != nullptr ? services.dataCenter->getAllData() : nullptr;

    if (allData == nullptr
        || ! succeeded (DataFileAccess::checkExists (file))
        || ! succeeded (DataFileAccess::readBankMemory (*allData, file)))
        return false;

    // The player is refreshed before listeners are told that the data changed.
    tellPlayer();
    MessageEngine::broadcast (MessageIds::dataChanged);
    return true;
}

juce::File FileManager::chooseBankFileToReceive()
{
    // A received bank is written to a new file, so the save chooser is used; writing to the device
    // and comparing use open choosers.
    return chooseToSave ("Command_Name_BankMemoryReceiveBank", FileFormatManager::bankExtension, ChooserFolder::bank);
}

juce::File FileManager::chooseBankFileToWrite()
{
    return chooseToOpen ("Command_Name_BankMemoryWriteBank", { FileFormatManager::bankExtension }, ChooserFolder::bank);
}

juce::File FileManager::chooseBankFileToCompare()
{
    return chooseToOpen ("Command_Name_CompareWithFile", { FileFormatManager::bankExtension }, ChooserFolder::bank);
}

juce::File FileManager::chooseBackupToCompare()
{
    return chooseToOpen ("Command_Name_BankMemoryShowDifferences", { FileFormatManager::allDataExtension },
                         ChooserFolder::backup);
}

juce::File FileManager::chooseReceiveFolder (const juce::File& startFolder)
{
    if (services.choosers == nullptr)
        return {};

    return services.choosers->chooseFolder ("MultipleFileSelector_FolderSelect", startFolder);
}

bool FileManager::writeBankFile (BankData& bank, const juce::File& file)
{
    // fileWritten shows any failure key and broadcasts only on success.
    return fileWritten (DataFileAccess::write (bank, file));
}

bool FileManager::readBankFile (const juce::File& file, BankData& bank)
{
    if (! succeeded (DataFileAccess::checkExists (file)))
        return false;

    // The read goes into a fresh bank, so the caller's bank changes only after a successful read.
    BankData fresh;

    if (! succeeded (DataFileAccess::read (fresh, file)))
        return false;

    bank.takeFrom (std::move (fresh));
    return true;
}

//==============================================================================
FileManager::Opened FileManager::openFromOutside (const juce::File& file)
{
    if (services.dataCenter == nullptr)
        return Opened::nothing;

    // The file's type alone decides which command handles it.
    switch (FileFormatManager::typeOf (file))
    {
        case FileFormatManager::bankData:
            // If the user keeps unsaved changes, the bank file is not opened.
            return mayDiscardChanges() && openBankFile (file) ? Opened::bank : Opened::nothing;

        case FileFormatManager::sampleData:
        case FileFormatManager::importableAudio:
        {
            // The sample goes into the sample set's current slot.
            const int current = services.dataCenter->getEditBank().getSampleSet().getCurrentSampleIndex();
            return handOverSampleFile (current, file) ? Opened::sample : Opened::nothing;
        }

        case FileFormatManager::sequenceSet:
            return loadPatternSetFile (file) ? Opened::patterns : Opened::nothing;

        case FileFormatManager::smf:
        {
            // Pattern 0 is used when no current-pattern callback is set.
            const int current = services.currentPattern ? services.currentPattern() : 0;
            return importSmfFile (file, current) ? Opened::patterns : Opened::nothing;
        }

        default:
            // Backups, global data and unknown files are not opened.
            return Opened::nothing;
    }
}
