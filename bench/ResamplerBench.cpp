#include "audio/pipeline/AudioFileConverter.h"
#include "data/SampleData.h"

#include <benchmark/benchmark.h>
#include <samplerate.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

// One minute of stereo 44.1 kHz audio converted to 48 kHz: ours through the
// conversion pipeline, and two other resamplers at their best qualities.
// Each reports input frames per second; the last benchmark runs ours and
// soxr's high-quality setting in turns and reports how much faster ours is.
namespace
{
constexpr int inputRate = 44100;
constexpr int outputRate = 48000;
constexpr int inputFrames = inputRate * 60;
constexpr int outputFrames = (int) ((long long) inputFrames * outputRate / inputRate) + 1;

float testSignal (int channel, int frame)
{
    const double t = (double) frame / inputRate;
    return (float) (0.4 * std::sin (2.0 * M_PI * 997.0 * t + channel) + 0.2 * std::sin (2.0 * M_PI * 15011.0 * t));
}

const SampleData& sourceSample()
{
    static const SampleData sample = [] {
        SampleData s;
        s.resize (2, inputFrames, inputRate, false);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < inputFrames; ++i)
                s.getAudio().setSample (c, i, testSignal (c, i));
        return s;
    }();
    return sample;
}

const std::vector<float>& interleavedSource()
{
    static const std::vector<float> frames = [] {
        std::vector<float> v ((size_t) inputFrames * 2);
        for (int i = 0; i < inputFrames; ++i)
            for (int c = 0; c < 2; ++c)
                v[(size_t) i * 2 + (size_t) c] = testSignal (c, i);
        return v;
    }();
    return frames;
}

void reportFrames (benchmark::State& state)
{
    state.counters["frames_per_second"] = benchmark::Counter ((double) inputFrames * (double) state.iterations(),
                                                              benchmark::Counter::kIsRate);
}

// Ours, as the import runs it; false when the pipeline has no converter.
bool convertWithPipeline (SampleData& destination)
{
    SampleDataAudioPlayerInput input (&sourceSample());
    SampleDataAudioRecorderOutput output (&destination);
    CAudioFileConverterPcmOutput pipeline (2);
    if (! pipeline.start (&input, &output))
        return false;
    pipeline.run();
    benchmark::DoNotOptimize (output.getFramesWritten());
    return true;
}

SampleData makeDestination()
{
    SampleData destination;
    destination.resize (2, outputFrames, outputRate, false);
    return destination;
}

void BM_Resample44To48_Plovara (benchmark::State& state)
{
    SampleData destination = makeDestination();
    sourceSample();
    for (auto _ : state)
        if (! convertWithPipeline (destination))
            state.SkipWithError ("no converter");
    reportFrames (state);
}

void BM_Resample44To48_LibsamplerateBest (benchmark::State& state)
{
    const auto& in = interleavedSource();
    std::vector<float> out ((size_t) outputFrames * 2 + 64);
    for (auto _ : state)
    {
        SRC_DATA data {};
        data.data_in = in.data();
        data.input_frames = inputFrames;
        data.data_out = out.data();
        data.output_frames = (long) out.size() / 2;
        data.src_ratio = (double) outputRate / inputRate;
        if (src_simple (&data, SRC_SINC_BEST_QUALITY, 2) != 0)
            state.SkipWithError ("conversion failed");
        benchmark::DoNotOptimize (data.output_frames_gen);
    }
    reportFrames (state);
}

// False when soxr fails.
bool convertWithSoxr (unsigned long quality, std::vector<float>& out)
{
    const soxr_io_spec_t io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t q = soxr_quality_spec (quality, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec (1);
    size_t done = 0;
    const bool ok = soxr_oneshot (inputRate, outputRate, 2, interleavedSource().data(), (size_t) inputFrames, nullptr,
                                  out.data(), out.size() / 2, &done, &io, &q, &runtime) == nullptr;
    benchmark::DoNotOptimize (done);
    return ok;
}

void resampleWithSoxr (benchmark::State& state, unsigned long quality)
{
    std::vector<float> out ((size_t) outputFrames * 2 + 64);
    interleavedSource();
    for (auto _ : state)
        if (! convertWithSoxr (quality, out))
            state.SkipWithError ("conversion failed");
    reportFrames (state);
}

void BM_Resample44To48_SoxrVeryHigh (benchmark::State& state) { resampleWithSoxr (state, SOXR_VHQ); }
void BM_Resample44To48_SoxrHigh (benchmark::State& state) { resampleWithSoxr (state, SOXR_HQ); }

double secondsOf (clockid_t clock)
{
    timespec now {};
    clock_gettime (clock, &now);
    return (double) now.tv_sec + 1e-9 * (double) now.tv_nsec;
}

// The CPU time of all the process's threads and the wall time of a series
// of calls, and the least CPU time of one call.
struct Timing
{
    double cpu = 0.0;
    double wall = 0.0;
    double fastestCpu = 1e30;

    template <typename Work>
    void add (Work&& work)
    {
        const double cpuBefore = secondsOf (CLOCK_PROCESS_CPUTIME_ID);
        const double wallBefore = secondsOf (CLOCK_MONOTONIC);
        work();
        const double cpuTaken = secondsOf (CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
        cpu += cpuTaken;
        wall += secondsOf (CLOCK_MONOTONIC) - wallBefore;
        fastestCpu = std::min (fastestCpu, cpuTaken);
    }
};

// Ours and soxr's high-quality setting in turns, so that both meet the same
// load on a shared machine. Above 1, ours is faster: soxr's time over ours,
// in CPU time of the whole process, in wall time, and between the fastest
// calls of each (the least disturbed by other work).
void BM_Resample44To48_SpeedOverSoxrHigh (benchmark::State& state)
{
    SampleData destination = makeDestination();
    std::vector<float> out ((size_t) outputFrames * 2 + 64);
    convertWithSoxr (SOXR_HQ, out);   // builds the interleaved source outside the timing
    Timing ours, soxr;
    for (auto _ : state)
    {
        ours.add ([&] {
            if (! convertWithPipeline (destination))
                state.SkipWithError ("no converter");
        });
        soxr.add ([&] {
            if (! convertWithSoxr (SOXR_HQ, out))
                state.SkipWithError ("conversion failed");
        });
    }
    state.counters["cpu_ratio"] = soxr.cpu / ours.cpu;
    state.counters["wall_ratio"] = soxr.wall / ours.wall;
    state.counters["fastest_cpu_ratio"] = soxr.fastestCpu / ours.fastestCpu;
}
}

BENCHMARK (BM_Resample44To48_Plovara)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_Resample44To48_LibsamplerateBest)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (BM_Resample44To48_SoxrVeryHigh)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_Resample44To48_SoxrHigh)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_Resample44To48_SpeedOverSoxrHigh)->Unit (benchmark::kMillisecond)->Iterations (5);
