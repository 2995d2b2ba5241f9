/*
 * Both directions share one WorkMeter budget. The writer sets its stage total from audioUnits,
 * then writes each sample, each pattern and finally bank.json. The reader sets its total from
 * fileUnits, applies the description to the bank, then reads each sample and pattern slot in
 * order. Every per-file step calls checkpoint before its work and adds units after it. Reading
 * prefers the block as written: a file that still matches the description keeps the exact data,
 * and only a file changed outside goes through the general importers.
 */
#include "archive/BankFolder.h"

#include "archive/ArchiveError.h"
#include "archive/BankJson.h"
#include "archive/FolderNames.h"
#include "archive/StagedFolder.h"
#include "archive/WaveFile.h"
#include "audio/io/ThreadRunningSampleImporter.h"
#include "data/SequenceBlockLayout.h"
#include "data/smf/SequenceDataExporter.h"
#include "data/smf/SequenceDataImporter.h"

namespace BankFolder
{
namespace
{
// Every file counts at least this much, so that progress moves on files
// without audio too.
constexpr juce::int64 unitsPerFile = 4096;
constexpr int firstNote = 60;   // the key of slot 0, C3

// Wraps StagedFolder::writeFile so that a failure key becomes an ArchiveError naming the file.
void writeFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content)
{
    if (const auto failure = StagedFolder::writeFile (file, content); failure.isNotEmpty())
        throw ArchiveError (failure, file.getFileName());
}

juce::int64 audioUnits (const BankData& bank)
{
    juce::int64 units = 0;

    for (int i = 0; i < SampleSet::numSamples; ++i)
        units += (juce::int64) WaveFile::framesOf (bank.getSample (i)) * bank.getSample (i).getNumChannels() * 2 + unitsPerFile;

    // The extra file is bank.json, which write counts once after the patterns.
    return units + (SequenceSet::numPatterns + 1) * unitsPerFile;
}

SampleRecord writeSample (const SampleData& sample, int slot, const juce::File& folder, WorkMeter& meter)
{
    meter.checkpoint();

    // A sample with no frames writes no file and keeps an empty file name in its record.
    if (sample.getNumFrames() == 0)
    {
        meter.add (unitsPerFile);
        return SampleRecord::of (sample, {});
    }

    auto record = SampleRecord::of (sample, FolderNames::sampleFileName (slot, sample.getName()));

    writeFile (folder.getChildFile (record.file), [&] (juce::OutputStream& out)
    {
        // The byte counts the writer reports feed the meter as it goes. The note passed in is the
        // slot's key, so slot 5 gives 65.
        return WaveFile::write (sample, record.sampleRate, firstNote + slot, out, [&] (int bytes) { meter.add (bytes); });
    });

    meter.add (unitsPerFile);
    return record;
}

PatternRecord writePattern (const SequenceData& pattern, int index, int part0Channel, int part1Channel,
                            const juce::File& folder, WorkMeter& meter, FileWarnings& warnings)
{
    meter.checkpoint();
    // Counted before the check, so patterns without notes move progress as much as written ones.
    meter.add (unitsPerFile);

    if (! holdsNotes (pattern))
        return PatternRecord::of (pattern, {});

    const auto file = FolderNames::patternFileName (index, pattern.getName());
    SequenceDataExporter exporter;
    juce::MemoryBlock smf;

    if (! exporter.exportSmf (pattern, smf, part0Channel, part1Channel))
    {
        // An export failure leaves the record without a file, and writing goes on with the next
        // pattern.
        warnings.push_back ({ file, exporter.getResultMessageKey() });
        return PatternRecord::of (pattern, {});
    }

    writeFile (folder.getChildFile (file), [&smf] (juce::OutputStream& out) { return out.write (smf.getData(), smf.getSize()); });
    return PatternRecord::of (pattern, file);
}

//==============================================================================
// The file a description names; when it is gone, a file of the same name
// with another audio extension (a WAV replaced by an AIFF, say).
juce::File findAudioFile (const juce::File& folder, const juce::String& name)
{
    const auto named = folder.getChildFile (name);

    if (named.existsAsFile())
        return named;

    const auto stem = named.getFileNameWithoutExtension();

    // Tries each importable extension in turn and takes the first existing file with the same
    // stem.
    for (auto& extension : SampleImportExportManager::getImportableExtensions (SampleImportExportManager::Formats::alsoCompressed))
        if (auto other = folder.getChildFile (stem + extension); other.existsAsFile())
            return other;

    return {};
}

// A file changed outside is imported as if it stood alone in its bank; the
// message key of a failure, or empty.
juce::String importAudio (const juce::File& file, SampleData& imported, WorkMeter& meter)
{
    ThreadRunningSampleImporter job (imported, file, [] { return SampleDataFsConverter::bankSampleMemory; },
                                     SampleImportExportManager::Formats::alsoCompressed);
    {
        // For the length of the run, the route ties the meter to the importer's cancel. The
        // checkpoint after it then throws if a cancel happened.
        const WorkMeter::StopRoute route (meter, [&job] { job.cancel(); });
        job.run();
    }
    meter.checkpoint();

    if (job.hasSucceeded())
        return {};

    // A file of no audio format at all has no status of its own.
    const auto status = job.getStatusText();
    // An empty status falls back to the unsupported-format key.
    return status.isNotEmpty() ? status : juce::String ("Error_FileUnsupportedFormat");
}

void readSample (const SampleRecord& record, const juce::File& folder, SampleData& sample,
                 WorkMeter& meter, FileWarnings& warnings)
{
    meter.checkpoint();

    if (record.file.isEmpty())
    {
        // No file means an empty sample that keeps the description's channel count, rate and
        // parameters.
        sample.resize (record.channels, 0, record.sampleRate, false);
        record.applyTo (sample, true);
        meter.add (unitsPerFile);
        return;
    }

    const auto file = findAudioFile (folder, record.file);

    if (file == juce::File())
    {
        // The slot is left as it was and the file is listed.
        warnings.push_back ({ record.file, "Error_FileTargetFileNotExist" });
        return;
    }

    SampleData imported;
    // When this reports the file as written, no general import is needed.
    bool unchanged = WaveFile::readAsWritten (file, record.channels, record.sampleRate, record.frames, imported);

    if (! unchanged)
    {
        const auto failure = importAudio (file, imported, meter);

        if (failure.isNotEmpty())
            return warnings.push_back ({ file.getFileName(), failure });

        // After a general import, matching against the record decides whether the guard frame and
        // points come back too.
        unchanged = record.matches (imported);
    }

    // Audio as it was written gets back its guard frame and its points.
    if (unchanged)
        record.putGuardFrame (imported);

    // The flag decides whether the description's start and end points apply or the imported audio
    // keeps its own.
    record.applyTo (imported, unchanged);
    sample.takeFrom (std::move (imported));
    meter.add (file.getSize() + unitsPerFile);
}

void readPattern (const PatternRecord& record, int part0Channel, int part1Channel, const juce::File& folder,
                  SequenceData& pattern, WorkMeter& meter, FileWarnings& warnings)
{
    meter.checkpoint();
    meter.add (unitsPerFile);

    // A pattern without a file is built from the description alone.
    if (record.file.isEmpty())
        return record.applyTo (pattern);

    juce::MemoryBlock smf;

    if (! folder.getChildFile (record.file).loadFileAsData (smf))
        return warnings.push_back ({ record.file, "Error_FileTargetFileNotExist" });

    // A file as the block exports is the block's; any other was changed
    // outside and is imported.
    SequenceData written;
    record.applyTo (written);
    juce::MemoryBlock exported;

    // The described block is exported again and the bytes are compared; equal bytes keep the block
    // exactly as described.
    if (SequenceDataExporter().exportSmf (written, exported, part0Channel, part1Channel) && exported == smf)
        return pattern.copyFrom (written);

    SequenceDataImporter importer;

    // Only a failed import gets a warning; any other result keeps what the importer wrote into the
    // pattern.
    if (importer.importSmf (smf.getData(), smf.getSize(), pattern, part0Channel, part1Channel) == SequenceDataImporter::failed)
        warnings.push_back ({ record.file, importer.getResultMessageKey() });
}

juce::int64 fileUnits (const BankRecord& description, const juce::File& folder)
{
    // Every slot gets the per-file floor, and samples with files add their size in bytes, matching
    // what readSample adds.
    juce::int64 units = (SampleSet::numSamples + SequenceSet::numPatterns) * unitsPerFile;

    for (auto& sample : description.samples)
        if (sample.file.isNotEmpty())
            units += folder.getChildFile (sample.file).getSize();

    return units;
}
}

bool holdsNotes (const SequenceData& pattern)
{
    using namespace SequenceBlockLayout;
    const auto* bytes = pattern.getBytes();

    // Steps through whole events from eventsOffset, so a trailing partial event is not read. The
    // mask clears the lowest bit, so status bytes 0x90 and 0x91 both match.
    for (int offset = eventsOffset; offset + eventSize <= pattern.getSize(); offset += eventSize)
        if ((bytes[offset] & 0xFE) == 0x90)
            return true;

    return false;
}

void write (const BankData& bank, int part0Channel, int part1Channel, const juce::File& folder,
            WorkMeter& meter, FileWarnings& warnings)
{
    meter.setStageTotal (audioUnits (bank));

    BankRecord record;
    record.name = bank.getName();
    record.tempo = bank.getTempo();
    record.audioInThruFx = bank.getAudioInThruFx();
    // Only the low four bits are kept: 17 becomes 1.
    record.part0Channel = part0Channel & 0x0F;
    record.part1Channel = part1Channel & 0x0F;
    record.effect = bank.getEffect().getImage();

    for (int i = 0; i < SampleSet::numSamples; ++i)
        record.samples[(size_t) i] = writeSample (bank.getSample (i), i, folder, meter);

    for (int i = 0; i < SequenceSet::numPatterns; ++i)
        record.patterns[(size_t) i] = writePattern (*bank.getPattern (i), i, record.part0Channel, record.part1Channel,
                                                    folder, meter, warnings);

    // bank.json is written after every sample and pattern file, so its records hold the file names
    // just chosen.
    writeText (folder.getChildFile (FolderNames::bankDescription), BankJson::toText (record));
    meter.add (unitsPerFile);
}

void writeText (const juce::File& file, const juce::String& text)
{
    writeFile (file, [&text] (juce::OutputStream& out) { return out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()); });
}

void placeWarnings (FileWarnings& warnings, size_t first, const juce::String& bankFolder)
{
    // Warnings before first belong to other banks and are left as they are.
    for (size_t i = first; i < warnings.size(); ++i)
        warnings[i].file = bankFolder + "/" + warnings[i].file;
}

BankRecord readDescription (const juce::File& folder)
{
    const auto file = folder.getChildFile (FolderNames::bankDescription);

    // A folder without bank.json is refused, with its full path as the detail.
    if (! file.existsAsFile())
        throw ArchiveError ("Error_FolderNotBankFolder", folder.getFullPathName());

    return BankJson::fromText (file.loadFileAsString());
}

void read (const BankRecord& description, const juce::File& folder, BankData& bank,
           WorkMeter& meter, FileWarnings& warnings)
{
    // The stage total is set before any file is read, sized from the description's file names.
    meter.setStageTotal (fileUnits (description, folder));
    description.applyTo (bank);

    for (int i = 0; i < SampleSet::numSamples; ++i)
        readSample (description.samples[(size_t) i], folder, bank.getSample (i), meter, warnings);

    for (int i = 0; i < SequenceSet::numPatterns; ++i)
        readPattern (description.patterns[(size_t) i], description.part0Channel, description.part1Channel,
                     folder, *bank.getPattern (i), meter, warnings);
}
}
