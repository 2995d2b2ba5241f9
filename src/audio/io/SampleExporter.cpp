/*
 * Writes a sample as 16-bit audio through a framework format. FormatSampleExporter passes its
 * format and stream to a JuceSampleExporter, which makes a writer, converts floats block by block
 * and tracks progress. The writer takes the stream, so each exporter exports once: later calls
 * find a null stream and return false.
 */
#include "audio/io/SampleExporter.h"

#include "data/SampleData.h"

int JuceSampleExporter::toWriterValue (float x)
{
    // Scales by 2^31 and clamps to the int range: 0.5 gives 1073741824, while 1.0 would give
    // 2147483648 and so becomes 2147483647.
    const double scaled = juce::jlimit (-2147483647.0, 2147483647.0, (double) x * 2147483648.0);
    return (int) scaled;
}

int JuceSampleExporter::framesToWrite (const SampleData& sample, int frameLimit)
{
    // The last frame is the guard frame and is never written, and an empty sample gives 0 rather
    // than -1. With 1001 frames, a limit of 0 gives 1000, a limit of 500 gives 500 and a limit of
    // 2000 gives 1000.
    const int total = juce::jmax (0, sample.getNumFrames() - 1);
    return frameLimit > 0 && frameLimit < total ? frameLimit : total;
}

bool JuceSampleExporter::write (juce::AudioFormat& format, std::unique_ptr<juce::OutputStream>& stream,
                                const SampleData& sample, int frameLimit)
{
    progressPercent = 0;

    const int total = framesToWrite (sample, frameLimit);

    const int channels = sample.getNumChannels();
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), sample.getSampleRate(), (unsigned int) channels, bitsPerSample, {}, 0));

    // When no writer is made, the caller still owns the stream.
    if (writer == nullptr)
        return false;

    stream.release();   // the writer owns it now

    std::vector<std::vector<int>> block ((size_t) channels, std::vector<int> ((size_t) blockFrames));
    std::vector<const int*> blockPointers;
    for (auto& channel : block)
        blockPointers.push_back (channel.data());
    blockPointers.push_back (nullptr);

    for (int done = 0; done < total;)
    {
        const int count = juce::jmin (blockFrames, total - done);

        for (int c = 0; c < channels; ++c)
        {
            const float* source = sample.getAudio().getReadPointer (c, done);
            for (int i = 0; i < count; ++i)
                block[(size_t) c][(size_t) i] = toWriterValue (source[i]);
        }

        if (! writer->write (blockPointers.data(), count))
            return false;

        done += count;
        // The 64-bit product keeps done * 100 from overflowing. For example, 8192 of 16384 frames
        // gives 50. With no frames to write, the loop is skipped, progress stays 0 and the export
        // succeeds.
        progressPercent = (int) ((juce::int64) done * 100 / total);
    }

    return true;
}

//==============================================================================
FormatSampleExporter::FormatSampleExporter (std::unique_ptr<juce::AudioFormat> f, std::unique_ptr<juce::OutputStream> s)
    : format (std::move (f)), stream (std::move (s))
{
}

bool FormatSampleExporter::exportSample (const SampleData& sample, int frameLimit)
{
    return stream != nullptr && engine.write (*format, stream, sample, frameLimit);
}

WaveSampleExporter::WaveSampleExporter (std::unique_ptr<juce::OutputStream> s)
    : FormatSampleExporter (std::make_unique<juce::WavAudioFormat>(), std::move (s))
{
}

AiffSampleExporter::AiffSampleExporter (std::unique_ptr<juce::OutputStream> s)
    : FormatSampleExporter (std::make_unique<juce::AiffAudioFormat>(), std::move (s))
{
}
