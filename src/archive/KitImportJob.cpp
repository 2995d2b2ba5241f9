#include "archive/KitImportJob.h"

#include "archive/FolderNames.h"
#include "audio/edit/WaveOperations.h"
#include "audio/io/ThreadRunningSampleImporter.h"
#include "data/BankData.h"
#include "data/SampleKeys.h"

namespace
{
const char* const memoryKey = "Error_NoFreeMemoryToLoadKit";

bool isAudioFile (const juce::File& file)
{
    return ! file.isHidden()
        && SampleImportExportManager::getImportableExtensions (SampleImportExportManager::Formats::alsoCompressed)
               .contains (file.getFileExtension(), true);
}
}

KitImportJob::KitImportJob (const juce::File& kitFolder, const KitOptions& kitOptions, const BankData& bank)
    : ThreadRunningAction ("KitImport"),
      folder (kitFolder), options (kitOptions),
      meter ([this] (double fraction) { setProgress (fraction); })
{
    for (int i = 0; i < SampleSet::numSamples; ++i)
    {
        slotNames[(size_t) i] = bank.getSample (i).getName();
        slotMemory[(size_t) i] = bank.getSample (i).getMemorySize();
    }
}

KitImportJob::~KitImportJob()
{
    cancel();
    stopThread (-1);
}

ArchiveProblem KitImportJob::prepare()
{
    files.clear();

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (isAudioFile (entry.getFile()))
            files.add (entry.getFile());

    FolderNames::sortNaturally (files);

    if (files.isEmpty())
        return { "Error_KitNoAudioFiles", folder.getFullPathName() };

    if (options.firstSlot < 0 || options.firstSlot + files.size() > SampleSet::numSamples)
        return { "Error_KitTooManyFiles", juce::String (files.size()) };

    return {};
}

juce::int64 KitImportJob::memoryOfSlotsKept (int kitSize) const
{
    juce::int64 memory = 0;

    for (int i = 0; i < SampleSet::numSamples; ++i)
        if (i < options.firstSlot || i >= options.firstSlot + kitSize)
            memory += slotMemory[(size_t) i];

    return memory;
}

void KitImportJob::run()
{
    setStatusText ("Archive_ReadingKit");
    meter.setStageTotal (files.size());

    // However many files turn out readable, the slots after the longest kit
    // keep their samples; the kit may fill the rest.
    juce::int64 free = SampleData::deviceSampleMemory - memoryOfSlotsKept (files.size());

    try
    {
        for (auto& file : files)
        {
            auto sample = importFile (file);
            meter.add (1);

            if (problem.isProblem())
                break;

            if (sample != nullptr)
            {
                free -= sample->getMemorySize();
                samples.push_back (std::move (sample));
                sampleFileNames.add (file.getFileNameWithoutExtension());
            }

            // Fewer readable files would keep more slots, not fewer: the
            // kit cannot fit any more.
            if (free < 0)
            {
                problem = { memoryKey, {} };
                break;
            }
        }
    }
    catch (const ArchiveCancelled&)
    {
        samples.clear();
        return finishWith ("ThreadRunningSampleImporter_Canceled", false);
    }

    const int kitSize = (int) samples.size();
    juce::int64 kitMemory = 0;
    for (auto& sample : samples)
        kitMemory += sample->getMemorySize();

    if (! problem.isProblem() && kitMemory + memoryOfSlotsKept (kitSize) > SampleData::deviceSampleMemory)
        problem = { memoryKey, {} };

    if (! problem.isProblem() && samples.empty())
        problem = { "Error_KitNoAudioFiles", folder.getFullPathName() };

    if (problem.isProblem())
    {
        samples.clear();
        return finishWith (problem.key, true);
    }

    nameSamples();
    succeeded = true;
    setProgress (1.0);
    finishWith ("Archive_Finished", false);
}

// Each sound is imported whole (up to what a bank can hold), never cut to
// the memory left: the kit is checked as a whole and refused as a whole.
std::unique_ptr<SampleData> KitImportJob::importFile (const juce::File& file)
{
    meter.checkpoint();

    auto sample = std::make_unique<SampleData>();
    ThreadRunningSampleImporter job (*sample, file, [] { return (juce::int64) SampleData::deviceSampleMemory; },
                                     SampleImportExportManager::Formats::alsoCompressed);
    {
        const WorkMeter::StopRoute route (meter, [&job] { job.cancel(); });
        job.run();
    }
    meter.checkpoint();

    if (! job.hasSucceeded())
    {
        // A sound that cannot be converted for lack of memory makes the kit
        // too large.
        if (job.getStatusText() == "Error_NoFreeMemoryToFsConvert")
            problem = { memoryKey, {} };
        else
            skipped.push_back ({ file.getFileName(), job.getStatusText() });
        return nullptr;
    }

    // A fresh slot: default parameters, the file's name as its source.
    ThreadRunningSampleImporter::takeOverSlot (*sample, SampleData(), file);

    if (options.mono)
        mixDownToMono (*sample);

    if (options.normalize)
        WaveOperations::normalize (*sample, WaveOperations::selectAll (*sample));

    return sample;
}

// Each sample is named after its file, unlike the samples that the kit
// leaves in place and every sample named before it.
void KitImportJob::nameSamples()
{
    const int kitEnd = options.firstSlot + (int) samples.size();
    juce::StringArray taken;

    for (int i = 0; i < SampleSet::numSamples; ++i)
        if (i < options.firstSlot || i >= kitEnd)
            taken.add (slotNames[(size_t) i]);

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto name = FolderNames::deviceName (sampleFileNames[(int) i]);
        samples[i]->setName (FolderNames::uniqueName (name.isNotEmpty() ? name : SampleKeys::keyName (options.firstSlot + (int) i), taken));
    }
}

void KitImportJob::mixDownToMono (SampleData& sample)
{
    if (sample.getNumChannels() != 2)
        return;

    auto& audio = sample.getAudio();
    audio.addFrom (0, 0, audio, 1, 0, audio.getNumSamples());
    audio.applyGain (0, 0, audio.getNumSamples(), 0.5f);
    audio.setSize (1, audio.getNumSamples(), true);
    sample.takeNewBufferId();
}

void KitImportJob::putInto (BankData& bank) const
{
    for (size_t i = 0; i < samples.size(); ++i)
        bank.getSample (options.firstSlot + (int) i).copyFrom (*samples[i]);
}

void KitImportJob::finishWith (const juce::String& statusKey, bool failure)
{
    setStatusText (statusKey);
    if (failure)
        setFailed();
    setFinished();
}
