/*
 * Converts a bank sample's audio to another rate, either in place (convert) or from a source read
 * as it goes into a target (convertSource). Both first check that the result fits the bank's free
 * memory plus the bytes it replaces. They then drop frames, repeat frames, or run a filtered
 * conversion through a SampleRateConversionPipeline. The pipeline is created under the lock and
 * kept in a member only while it runs, so cancel on another thread can reach it. cancelFlag also
 * stops the frame loops, and convert checks it again before it moves any points.
 */
#include "audio/edit/SampleDataFsConverter.h"

#include "audio/edit/SampleRateConversionPipeline.h"
#include "audio/edit/WaveOperations.h"
#include "data/SampleData.h"

namespace
{
// A filtered conversion's result: a frame more than the rates' ratio gives.
juce::int64 filteredFrames (juce::int64 frames, double rate, double targetRate)
{
    // The ratio is truncated, then one is added: 44100 frames taken from 44100 to 48000 Hz give
    // 48000 + 1 = 48001.
    return (juce::int64) ((double) frames * targetRate / rate) + 1;
}
}

SampleDataFsConverter::SampleDataFsConverter (FreeMemoryQuery query)
    : freeSampleMemory (std::move (query))
{
}

SampleDataFsConverter::~SampleDataFsConverter() = default;

bool SampleDataFsConverter::isDeviceRate (double rate)
{
    // These are exact comparisons, so 44100 or 47999.9 is not a device rate and takes the filtered
    // path.
    return rate == 48000.0 || rate == 24000.0 || rate == 12000.0 || rate == 6000.0;
}

int SampleDataFsConverter::convert (SampleData& sample, double targetRate)
{
    const double rate = sample.getSampleRate();
    const int r = (int) rate;
    const int t = (int) targetRate;

    // Rates below 1 Hz truncate to 0 and are refused here, which also keeps the integer divisions
    // below away from zero.
    if (r <= 0 || t <= 0)
        return notPossible;

    if (! fitsInMemory (sample.getNumChannels(), sample.getNumFrames(), rate, targetRate, sample.getMemorySize()))
        return notEnoughMemory;

    // The points are scaled before the audio changes, while they still refer to the current rate:
    // start 4800 at 48000 Hz becomes 1200 at 12000 Hz.
    const int newStart = (int) (targetRate * sample.getParameter (SampleData::start) / rate);
    const int newEnd = (int) (targetRate * sample.getParameter (SampleData::end) / rate);

    if (targetRate != rate)
    {
        if (isDeviceRate (rate) && isDeviceRate (targetRate))
        {
            // Device rates are 6000 times a power of two, so one always divides the other. 48000
            // to 12000 gives r % t == 0 and drops frames with factor 4, while 24000 to 48000
            // repeats them with t / r = 2.
            if (r % t == 0)
                dropFrames (sample, r / t);
            else
                repeatFrames (sample, t / r);
        }
        else if (! convertFiltered (sample, targetRate))
        {
            return notPossible;
        }
    }

    // A cancelled conversion leaves the points unscaled, since the audio is incomplete.
    if (cancelFlag)
        return cancelled;

    sample.setParameter (SampleData::start, newStart);
    sample.setParameter (SampleData::end, newEnd);
    WaveOperations::separateEqualPoints (sample);
    return converted;
}

int SampleDataFsConverter::convertSource (CAudioPlayerInput& source, double sourceRate, SampleData& target,
                                          double targetRate)
{
    // Device-rate sources are refused because this path only filters.
    if (sourceRate <= 0 || targetRate <= 0 || isDeviceRate (sourceRate))
        return notPossible;

    if (! fitsInMemory (source.getNumChannels(), source.getLengthInFrames(), sourceRate, targetRate,
                        target.getMemorySize()))
        return notEnoughMemory;

    if (! runPipeline (source, sourceRate, target, targetRate))
        return notPossible;

    return cancelFlag ? cancelled : converted;
}

void SampleDataFsConverter::cancel()
{
    // The lock keeps runPipeline from resetting pipeline between the test and the calls. Setting
    // cancelFlag first also means a pipeline created after this point is stopped as soon as it is
    // created.
    const juce::ScopedLock scopedLock (lock);
    cancelFlag = true;

    if (pipeline != nullptr)
    {
        pipeline->setStop (true);
        pipeline->setPause (false);
    }
}

juce::int64 SampleDataFsConverter::convertedFrames (juce::int64 frames, double rate, double targetRate)
{
    if (targetRate == rate)
        return frames;

    if (! isDeviceRate (rate) || ! isDeviceRate (targetRate))
        return filteredFrames (frames, rate, targetRate);

    const int r = (int) rate;
    const int t = (int) targetRate;

    if (r % t != 0)
        return frames * (t / r);

    // Each kept frame stands for r / t real frames, the last one perhaps
    // for fewer; then the guard frame.
    const int factor = r / t;
    // Ten frames (nine real ones and the guard) with factor 4 give (9 + 3) / 4 + 1 = 4: real
    // frames 0, 4 and 8, plus the guard.
    return frames <= 1 ? frames : (frames - 1 + factor - 1) / factor + 1;
}

bool SampleDataFsConverter::fitsInMemory (int channels, juce::int64 frames, double rate, double targetRate,
                                          juce::int64 replacedBytes) const
{
    // The bank's samples must never need more than its sample memory.
    const auto convertedBytes = SampleData::memoryForFrames (channels, convertedFrames (frames, rate, targetRate));
    // Without a query no memory counts as free, so only the replaced bytes are available.
    const juce::int64 freeBytes = freeSampleMemory ? freeSampleMemory() : 0;

    return convertedBytes <= freeBytes + replacedBytes;
}

void SampleDataFsConverter::dropFrames (SampleData& sample, int factor)
{
    // Every real frame the source's last kept one stands for is kept: the
    // guard frame comes after them and stays silent.
    const AudioBuffer source (sample);
    const double rate = source.getSampleRate();
    const auto frames = (int) convertedFrames (source.getNumFrames(), rate, rate / factor);
    sample.resize (source.getNumChannels(), frames, rate / factor, false);

    for (int c = 0; c < sample.getNumChannels(); ++c)
    {
        const float* from = source.getAudio().getReadPointer (c);
        float* to = sample.getAudio().getWritePointer (c);

        // The loop stops one frame short so the guard frame is never written; with factor 4 and 4
        // frames it reads source frames 0, 4 and 8.
        for (int j = 0; j < frames - 1 && ! cancelFlag; ++j)
            to[j] = from[j * factor];
    }
}

void SampleDataFsConverter::repeatFrames (SampleData& sample, int factor)
{
    const AudioBuffer source (sample);
    sample.resize (source.getNumChannels(), source.getNumFrames() * factor, source.getSampleRate() * factor, false);

    for (int c = 0; c < sample.getNumChannels(); ++c)
    {
        const float* from = source.getAudio().getReadPointer (c);
        float* to = sample.getAudio().getWritePointer (c);

        // Every frame is repeated factor times, the guard included: 3 frames with factor 2 become
        // 0, 0, 1, 1, 2, 2.
        for (int j = 0; j < sample.getNumFrames() && ! cancelFlag; ++j)
            to[j] = from[j / factor];
    }
}

bool SampleDataFsConverter::convertFiltered (SampleData& sample, double targetRate)
{
    const SampleData source (sample);
    SampleDataAudioPlayerInput input (&source);

    if (runPipeline (input, source.getSampleRate(), sample, targetRate))
        return true;

    // runPipeline may have resized the sample before failing, so the audio is put back from the
    // copy through the AudioBuffer base.
    static_cast<AudioBuffer&> (sample) = source;
    return false;
}

bool SampleDataFsConverter::runPipeline (CAudioPlayerInput& source, double sourceRate, SampleData& target,
                                         double targetRate)
{
    const int channels = source.getNumChannels();
    const auto frames = filteredFrames (source.getLengthInFrames(), sourceRate, targetRate);

    // The rates are rejected before the target is resized, so a refused pair of rates leaves the
    // target unchanged.
    if (frames >= std::numeric_limits<int>::max() || ! SampleRateConversionPipeline::canConvert (
            (int) sourceRate, (int) targetRate, channels))
        return false;

    target.resize (channels, (int) frames, targetRate, false);
    SampleDataAudioRecorderOutput output (&target);

    SampleRateConversionPipeline* running = nullptr;
    {
        const juce::ScopedLock scopedLock (lock);
        pipeline = std::make_unique<SampleRateConversionPipeline> (channels);

        if (cancelFlag)
            pipeline->setStop (true);
        running = pipeline.get();
    }

    // running is used outside the lock; the pipeline stays alive because only this method resets
    // it, and only after run returns.
    const bool started = running->start (&source, &output);
    if (started)
        running->run();

    {
        const juce::ScopedLock scopedLock (lock);
        pipeline.reset();
    }

    // A cancelled run still returns true; callers read cancelFlag to report the cancelled result.
    return started;
}
