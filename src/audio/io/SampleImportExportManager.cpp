/*
 * Chooses importers and exporters by file type and writes an export through a file replacement.
 * Importers are tried in the order WAV, AIFF, then, with alsoCompressed, FLAC and Ogg Vorbis, and
 * each owns a fresh file stream. The exporters wrap a stream they are given, and exportToFile
 * builds one around the replacement's output.
 */
#include "audio/io/SampleImportExportManager.h"

#include "app/ForwardingOutputStream.h"

namespace
{
juce::StringArray extensionsOf (juce::AudioFormat&& format)
{
    // Takes a temporary format so that each call can pass one built inline.
    return format.getFileExtensions();
}
}

juce::StringArray SampleImportExportManager::getImportableExtensions (Formats formats)
{
    juce::StringArray extensions = extensionsOf (juce::WavAudioFormat());
    extensions.addArray (extensionsOf (juce::AiffAudioFormat()));

    if (formats == Formats::alsoCompressed)
    {
        extensions.addArray (extensionsOf (juce::FlacAudioFormat()));
        extensions.addArray (extensionsOf (juce::OggVorbisAudioFormat()));
    }

    return extensions;
}

std::unique_ptr<SampleImporter> SampleImportExportManager::createImporterFor (const juce::File& file, Formats formats)
{
    auto openStream = [&file]() -> std::unique_ptr<juce::InputStream>
    {
        auto stream = std::make_unique<juce::FileInputStream> (file);
        // When a matching file can't be opened, this gives null, so the search goes on to the
        // later formats and ends in null if none opens.
        if (! stream->openedOk())
            return {};
        return stream;
    };

    if (juce::WavAudioFormat().canHandleFile (file))
        if (auto stream = openStream())
            return std::make_unique<WaveSampleImporter> (std::move (stream));

    if (juce::AiffAudioFormat().canHandleFile (file))
        if (auto stream = openStream())
            return std::make_unique<AiffSampleImporter> (std::move (stream));

    // Compressed formats are matched only when the caller asks for them; otherwise a FLAC or Ogg
    // Vorbis file gets null.
    if (formats == Formats::alsoCompressed)
    {
        if (juce::FlacAudioFormat().canHandleFile (file))
            if (auto stream = openStream())
                return std::make_unique<FormatSampleImporter> (std::make_unique<juce::FlacAudioFormat>(), std::move (stream));

        if (juce::OggVorbisAudioFormat().canHandleFile (file))
            if (auto stream = openStream())
                return std::make_unique<FormatSampleImporter> (std::make_unique<juce::OggVorbisAudioFormat>(), std::move (stream));
    }

    return {};
}

std::unique_ptr<SampleExporter> SampleImportExportManager::createWaveExporter (std::unique_ptr<juce::OutputStream> stream)
{
    return std::make_unique<WaveSampleExporter> (std::move (stream));
}

std::unique_ptr<SampleExporter> SampleImportExportManager::createAiffExporter (std::unique_ptr<juce::OutputStream> stream)
{
    return std::make_unique<AiffSampleExporter> (std::move (stream));
}

FileReplacement::Result SampleImportExportManager::exportToFile (const SampleData& sample, const juce::File& file,
                                                                  ExportFormat format)
{
    return FileReplacement::write (file, [&] (juce::OutputStream& out)
    {
        // The framework's writer owns its stream and finishes the file (its
        // header) when it goes, before the export returns.
        auto stream = std::make_unique<ForwardingOutputStream> (out);
        auto exporter = format == ExportFormat::wave ? createWaveExporter (std::move (stream))
                                                     : createAiffExporter (std::move (stream));
        // A frame limit of 0 writes every frame except the guard frame. The exporter's false
        // result is returned to FileReplacement::write.
        return exporter->exportSample (sample, 0);
    });
}
