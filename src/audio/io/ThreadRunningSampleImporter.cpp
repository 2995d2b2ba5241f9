#include "audio/io/ThreadRunningSampleImporter.h"

#include "audio/io/SampleImportExportManager.h"
#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"

namespace
{
constexpr double loadingShare = 0.99;   // of the whole progress
constexpr double importRate = 48000.0;  // of audio at a rate the device does not play
}

ThreadRunningSampleImporter::ThreadRunningSampleImporter (SampleData& targetSample, const juce::File& file,
                                                          FreeMemoryQuery query, SampleImportExportManager::Formats formats)
    : ThreadRunningAction ("SampleImport"),
      target (targetSample),
      freeSampleMemory (std::move (query)),
      importer (SampleImportExportManager::createImporterFor (file, formats))
{
    if (importer != nullptr)
        importer->setProgressCallback ([this] (int percent) { setProgress (percent * loadingShare * 0.01); });
}

ThreadRunningSampleImporter::~ThreadRunningSampleImporter()
{
    cancel();
    stopThread (-1);
}

int ThreadRunningSampleImporter::frameLimitFor (juce::int64 availableBytes, int channels, double fileRate)
{
    // The sample's frames, the guard frame included, at 16 bits.
    const juce::int64 sampleFrames = availableBytes / (2 * juce::jmax (1, channels));
    juce::int64 limit = sampleFrames - 1;

    if (! SampleDataFsConverter::isDeviceRate (fileRate) && fileRate > 0)
    {
        // Converted, the file's frames and the guard frame become a little
        // more than the ratio of the rates gives: start from the ratio and
        // come down to what fits.
        limit = (juce::int64) ((double) sampleFrames * fileRate / importRate);

        while (limit > 0 && SampleDataFsConverter::convertedFrames (limit + 1, fileRate, importRate) > sampleFrames)
            --limit;
    }

    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) std::numeric_limits<int>::max() - 1, limit);
}

void ThreadRunningSampleImporter::takeOverSlot (SampleData& imported, const SampleData& slot, const juce::File& file)
{
    const int start = imported.getParameter (SampleData::start);
    const int end = imported.getParameter (SampleData::end);

    uint8_t block[SampleDeviceImage::parameterBlockSize];
    SampleDeviceImage::buildParameterBlock (slot, block);
    SampleDeviceImage::parseParameterBlock (imported, block);

    imported.setParameter (SampleData::start, start);
    imported.setParameter (SampleData::end, end);
    imported.setParameter (SampleData::originalBpm, slot.getParameter (SampleData::originalBpm));
    imported.setSourceFileName (file.getFileNameWithoutExtension());
}

void ThreadRunningSampleImporter::run()
{
    if (importer == nullptr)
        return finishWith ({}, true);

    // The import is built beside the target, which keeps its audio until
    // the import is complete; only the parameters are copied.
    SampleData imported;
    imported.copyParametersFrom (target);

    const int result = load (imported);
    if (result == loadFailed)
        return;

    imported.setParameter (SampleData::start, 0);
    imported.setParameter (SampleData::end, imported.getNumFrames() - 2);
    {
        const juce::ScopedLock scopedLock (lock);
        converter.reset();
    }

    switch (result)
    {
        case SampleDataFsConverter::converted:
            target.takeFrom (std::move (imported));
            succeeded = true;
            setProgress (1.0);
            return finishWith ("ThreadRunningSampleImporter_Finished", false);
        case SampleDataFsConverter::cancelled:
            return finishWith ("ThreadRunningSampleImporter_Canceled", false);
        case SampleDataFsConverter::notEnoughMemory:
            return finishWith ("Error_NoFreeMemoryToFsConvert", true);
        default:
            return finishWith ("ThreadRunningSampleImporter_FailedToImport", true);
    }
}

// Audio at one of the device's rates is read as it is; any other is
// converted to 48 kHz as it is read.
int ThreadRunningSampleImporter::load (SampleData& imported)
{
    // The target is replaced, so its memory counts as free. Any sample needs
    // one block of memory at least.
    const juce::int64 available = target.getMemorySize() + (freeSampleMemory ? freeSampleMemory() : 0);

    if (available < SampleData::memoryGranule)
    {
        finishWith ("Error_NoFreeMemoryToLoadSample", true);
        return loadFailed;
    }

    setStatusText ("ThreadRunningSampleImporter_Loading");
    auto source = importer->openSource ([available] (int channels, double rate)
    {
        return frameLimitFor (available, channels, rate);
    });

    if (source == nullptr)
    {
        if (importer->isCancelRequested())
            finishWith ("ThreadRunningSampleImporter_Canceled", false);
        else if (importer->hasTooManyChannels())
            finishWith ("Error_FileOver2Channel", true);
        else
            finishWith ("ThreadRunningSampleImporter_FailedToImport", true);
        return loadFailed;
    }

    if (SampleDataFsConverter::isDeviceRate (source->getFileSampleRate()))
    {
        if (importer->readSource (*source, imported))
            return SampleDataFsConverter::converted;

        finishWith ("ThreadRunningSampleImporter_Canceled", false);
        return loadFailed;
    }

    setStatusText ("ThreadRunningSampleImporter_Converting");
    return convertRate (*source, imported, available);
}

int ThreadRunningSampleImporter::convertRate (AudioFormatReaderInput& source, SampleData& imported,
                                              juce::int64 availableBytes)
{
    SampleDataFsConverter* running = nullptr;
    {
        const juce::ScopedLock scopedLock (lock);
        converter = std::make_unique<SampleDataFsConverter> ([availableBytes] { return availableBytes; });
        if (importer->isCancelRequested())
            converter->cancel();
        running = converter.get();
    }
    return running->convertSource (source, source.getFileSampleRate(), imported, importRate);
}

void ThreadRunningSampleImporter::cancel()
{
    const juce::ScopedLock scopedLock (lock);

    if (importer != nullptr)
        importer->cancel();
    if (converter != nullptr)
        converter->cancel();
}

void ThreadRunningSampleImporter::finishWith (const juce::String& statusKey, bool failure)
{
    if (statusKey.isNotEmpty())
        setStatusText (statusKey);
    if (failure)
        setFailed();
    setFinished();
}
