// The wave operations and the rate conversion of a sample with arbitrary
// selections and rates. The input makes a sample (channels, frames, rate,
// start and end points, audio), then a run of edits. Every edit either
// refuses and leaves the sample exactly as it was, or leaves a sample whose
// points address its real frames and whose length is what the edit says.
#include "FuzzSupport.h"

#include "audio/edit/SampleDataFsConverter.h"
#include "audio/edit/WaveOperations.h"
#include "data/AudioBuffer.h"
#include "data/SampleData.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace
{
// Long enough for every path, short enough for thousands of inputs a second.
constexpr int maximumFrames = 3000;
// Caps the edits per input, so one input costs at most eight operations on at most 3000 frames.
constexpr int maximumEdits = 8;

// checkEdit knows the operations by position: index 0 must stay deleteSelection and index 1
// truncate, and every later one must keep the frame count.
const WaveOperations::Operation operations[] = {
    WaveOperations::deleteSelection, WaveOperations::truncate, WaveOperations::silence,
    WaveOperations::normalize,       WaveOperations::fadeIn,   WaveOperations::fadeOut,
};

// Zero is among the choices, so both a made sample and a conversion target can have a rate of 0.
const double rates[] = { 48000.0, 24000.0, 12000.0, 6000.0, 44100.0, 96000.0, 0.0, 32000.0 };

// Used to prove that a refused edit or conversion left the sample as it was. The buffer id is
// compared too, so a refusal must not give the audio a new identity. Sample values are compared
// exactly.
bool sameSample (const SampleData& a, const SampleData& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumFrames() != b.getNumFrames()
        || a.getSampleRate() != b.getSampleRate() || a.getBufferId() != b.getBufferId()
        || a.getParameter (SampleData::start) != b.getParameter (SampleData::start)
        || a.getParameter (SampleData::end) != b.getParameter (SampleData::end))
        return false;

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int f = 0; f < a.getNumFrames(); ++f)
            if (a.getAudio().getSample (c, f) != b.getAudio().getSample (c, f))
                return false;

    return true;
}

void checkPoints (const SampleData& sample)
{
    // The last frame is not counted as addressable. With 10 frames the points must lie in 0..8;
    // with 0 or 1 frame both must be 0.
    const int lastReal = std::max (0, sample.getNumFrames() - 2);

    for (auto point : { SampleData::start, SampleData::end })
    {
        const int value = sample.getParameter (point);
        FUZZ_CHECK (value >= 0 && value <= lastReal);
    }
}

// The order of the reads fixes the input layout: channels, frames, rate, audio, then the two
// points. The points are any int, so the check that follows requires setParameter to bring them
// into range.
SampleData makeSample (FuzzedDataProvider& input)
{
    SampleData sample;
    const int channels = input.ConsumeIntegralInRange (1, 2);
    const int frames = input.ConsumeIntegralInRange (0, maximumFrames);
    sample.resize (channels, frames, input.PickValueInArray (rates), false);

    for (int c = 0; c < channels; ++c)
        for (int f = 0; f < frames; ++f)
            sample.getAudio().setSample (c, f, (float) input.ConsumeIntegralInRange (-32768, 32767) / 32768.0f);

    sample.setParameter (SampleData::start, input.ConsumeIntegral<int>());
    sample.setParameter (SampleData::end, input.ConsumeIntegral<int>());
    return sample;
}

WaveSelectedStatus makeSelection (FuzzedDataProvider& input, const SampleData& sample)
{
    WaveSelectedStatus selection;
    const int frames = sample.getNumFrames();

    // Mostly near the sample's frames, where the edges are; sometimes anything.
    const bool anywhere = input.ConsumeBool();
    // -2 to frames + 1 reaches two frames past each edge, where selection limits are decided.
    selection.start = anywhere ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange (-2, frames + 1);
    selection.end = anywhere ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange (-2, frames + 1);
    selection.channelFlags[0] = input.ConsumeBool() ? 1 : 0;
    selection.channelFlags[1] = input.ConsumeBool() ? 1 : 0;
    return selection;
}

void checkEdit (int which, const SampleData& before, const SampleData& after, const WaveSelectedStatus& selection)
{
    // Worked in 64 bits, since any int start and end could overflow int. Start 2 and end 4 give a
    // count of 3.
    const auto count = (juce::int64) selection.end - selection.start + 1;

    if (which == 0)
        FUZZ_CHECK (after.getNumFrames() == (before.getNumFrames() - count <= 1 ? 0 : before.getNumFrames() - count));
    else if (which == 1)
        FUZZ_CHECK (after.getNumFrames() == count + 1);
    else
        FUZZ_CHECK (after.getNumFrames() == before.getNumFrames());

    FUZZ_CHECK (after.getNumChannels() == before.getNumChannels());
}

void editWave (FuzzedDataProvider& input, SampleData& sample)
{
    const int which = input.ConsumeIntegralInRange (0, (int) std::size (operations) - 1);
    const auto selection = makeSelection (input, sample);
    // Copied before the edit, so a refusal can be compared against the untouched sample.
    const SampleData before (sample);

    const auto failure = operations[which] (sample, selection);

    if (failure.isNotEmpty())
    {
        // The only failure an edit may report is an invalid selection.
        FUZZ_CHECK (failure == WaveOperations::invalidSelectionKey);
        FUZZ_CHECK (sameSample (before, sample));
        return;
    }

    checkEdit (which, before, sample, selection);
}

void convertRate (FuzzedDataProvider& input, SampleData& sample)
{
    // Negative free memory is allowed, to reach the not-enough-memory branch.
    const auto freeMemory = input.ConsumeIntegralInRange<juce::int64> (-SampleDataFsConverter::bankSampleMemory,
                                                                      SampleDataFsConverter::bankSampleMemory);
    const double target = input.PickValueInArray (rates);
    const SampleData before (sample);

    SampleDataFsConverter converter ([freeMemory] { return freeMemory; });
    const int result = converter.convert (sample, target);

    FUZZ_CHECK (result >= SampleDataFsConverter::converted && result <= SampleDataFsConverter::notEnoughMemory);
    // Nothing here cancels a conversion, so a cancelled result would be a fault.
    FUZZ_CHECK (result != SampleDataFsConverter::cancelled);

    if (result != SampleDataFsConverter::converted)
    {
        FUZZ_CHECK (sameSample (before, sample));
        return;
    }

    // A target equal to the current rate can succeed while leaving the sample as it was.
    FUZZ_CHECK (sample.getSampleRate() == target || before.getSampleRate() == target);
    FUZZ_CHECK (sample.getNumChannels() == before.getNumChannels());
    // The sample's old memory counts as free, since the conversion replaces it.
    FUZZ_CHECK (sample.getMemorySize() <= freeMemory + before.getMemorySize());
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Edits must give the audio a new identity; without the manager every
    // identity would be 0.
    static auto* const bufferIds = AudioBufferIdManager::getInstance();
    (void) bufferIds;

    FuzzedDataProvider input (data, size);
    auto sample = makeSample (input);
    checkPoints (sample);

    for (int edit = 0; edit < maximumEdits && input.remaining_bytes() > 0; ++edit)
    {
        // One round in four converts the rate; the others edit the wave. The loop stops early once
        // the input runs out.
        if (input.ConsumeIntegralInRange (0, 3) == 0)
            convertRate (input, sample);
        else
            editWave (input, sample);

        checkPoints (sample);
    }

    return 0;
}
