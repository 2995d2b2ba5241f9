/*
 * Runs the FIR engines. process sets the float state for a kernel path, then the engine's
 * processBlock writes inputs into per-channel rings that store every frame twice, so any window of
 * history is contiguous, and hands tables and windows to the kernels. The decimator keeps one
 * symmetric table and emits an output every M-th input. The polyphase engines lay L + 1 phase
 * tables in one aligned block and then differ: the rational converter plans runs of jobs, the
 * oversampler computes all L phases per input, and the variable-ratio engine walks a fractional
 * grid blending two neighbouring phases. Ring positions and phase persist between calls.
 */
#include "audio/dsp/FirFilters.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
constexpr int besselTerms = 15;
constexpr double engineAttenuation = 100.0;

int clampChannels (int channels)
{
    // Negative counts become 0 and counts above maxChannels become 8, so the per-channel arrays of
    // maxChannels entries hold every channel.
    return std::clamp (channels, 0, CFirLpfBase::maxChannels);
}

// to[n − 1 − i] = from[i], four at a time where the processor can.
void copyReversed (const float* from, int n, float* to)
{
    int i = 0;
#if defined (__SSE2__)
    // With n = 6, from[0..3] land reversed in to[2..5], then the tail puts from[4] and from[5]
    // into to[1] and to[0].
    for (; i + 4 <= n; i += 4)
    {
        const __m128 v = _mm_loadu_ps (from + i);
        _mm_storeu_ps (to + n - 4 - i, _mm_shuffle_ps (v, v, _MM_SHUFFLE (0, 1, 2, 3)));
    }
#endif
    for (; i < n; ++i)
        to[n - 1 - i] = from[i];
}

std::vector<AlignedFloats> makeRings (int count, size_t floatsEach)
{
    std::vector<AlignedFloats> rings;
    // Reserved for the exact count before the rings are built in place.
    rings.reserve ((size_t) count);
    for (int c = 0; c < count; ++c)
        rings.emplace_back (floatsEach);
    return rings;
}
}

//==============================================================================
CFirLpfBase::CFirLpfBase (std::unique_ptr<CFirLpfCoeffs> coefficientGenerator, double attenuationDb, int channels)
    : generator (std::move (coefficientGenerator)), numChannels (clampChannels (channels))
{
    generator->setBesselTerms (besselTerms);
    generator->setAttenuation (attenuationDb);
}

int CFirLpfBase::process (const float* const* inputs, float* const* outputs, int n)
{
    return processWithPath (bestDspPath(), inputs, outputs, n);
}

int CFirLpfBase::processWithPath (DspPath path, const float* const* inputs, float* const* outputs, int n)
{
    // Empty or negative blocks return before the float state is touched.
    if (n <= 0)
        return 0;

    // The state is held for the whole block, so every kernel call runs under the path's rounding
    // and denormal settings. The caller's state returns when it goes out of scope.
    const ScopedDspFloatState floatState (path);
    return processBlock (FirKernels::forPath (path), inputs, outputs, n);
}

void CFirLpfBase::configure (int taps, int rate, int cutoffHz, double gainDb)
{
    generator->setLength (taps);
    generator->setSampleRate (rate);
    generator->setCutoff (cutoffHz);
    generator->setGainDb (gainDb);
}

void CFirLpfBase::setAttenuation (double attenuationDb)
{
    generator->setAttenuation (attenuationDb);
}

//==============================================================================
CDecimationFilter::CDecimationFilter (int channels)
    : CFirLpfBase (std::make_unique<CFirLpfCoeffs>(), engineAttenuation, channels),
      rings (makeRings (numChannels, 2 * ringSize))
{
}

void CDecimationFilter::reset()
{
    for (auto& ring : rings)
        ring.clear();
    writeIndex = 0;
    nextOutputIndex = 0;
}

void CDecimationFilter::setupDecimation (int taps, int rate, int cutoffHz, double gainDb, int factor)
{
    downFactor = std::max (1, factor);
    // For example, 600 becomes 600 | 1 = 601, then is held to 511.
    numTaps = std::min ((taps & ~7) | 1, maxTaps);
    configure (numTaps, rate, cutoffHz, gainDb);

    // The table is cleared first, so coefficients past numTaps are zero when a shorter filter
    // follows a longer one.
    coefficients.clear();
    for (int n = 0; n < numTaps; ++n)
        coefficients.data()[n] = (float) generator->getValue (n);

    // Old history is dropped so the new filter does not start from samples gathered under the
    // previous set-up.
    reset();
}

int CDecimationFilter::processBlock (const FirKernels& kernels, const float* const* inputs, float* const* outputs, int n)
{
    int produced = 0;
    int write = writeIndex;
    int due = nextOutputIndex;

    for (int c = 0; c < numChannels; ++c)
    {
        float* ring = rings[(size_t) c].data();
        const float* in = inputs[c];
        float* out = outputs[c];
        // Every channel restarts from the stored positions, so all channels step alike, and the
        // values left by the last channel are kept. With no channels the state is unchanged and 0
        // is returned.
        write = writeIndex;
        due = nextOutputIndex;
        produced = 0;

        for (int i = 0; i < n; ++i)
        {
            const float x = in[i];   // read before an in-place output may overwrite it
            ring[write] = x;
            ring[write + ringSize] = x;

            // An output is due every downFactor inputs. due wraps with the same mask as write, so
            // with M = 3 a due of 510 becomes 1, three writes later.
            if (write == due)
            {
                // The newest numTaps inputs end at write + ringSize in the doubled copy. For
                // example, write 3 with 33 taps reads indices 483 to 515, where 512 to 515 mirror
                // 0 to 3.
                const float* window = ring + write + ringSize - numTaps + 1;
                out[produced++] = kernels.symmetricFir (coefficients.data(), window, numTaps);
                due = (due + downFactor) & ringMask;
            }
            write = (write + 1) & ringMask;
        }
    }

    writeIndex = write;
    nextOutputIndex = due;
    return produced;
}

//==============================================================================
CFscBase::CFscBase (int channels)
    : CFirLpfBase (std::make_unique<COversamplingFilterCoeffs>(), engineAttenuation, channels),
      rings (makeRings (numChannels, 2 * ringSize))
{
    // Raw ring pointers are gathered once, since the kernels take the rings as a plain pointer
    // array.
    for (int c = 0; c < numChannels; ++c)
        ringData[(size_t) c] = rings[(size_t) c].data();
}

void CFscBase::reset()
{
    for (auto& ring : rings)
        ring.clear();
    historyIndex = 0;
    phaseAccumulator = 0;
}

void CFscBase::setupPolyphase (int taps, int rate, int cutoffHz, int up, int down, double gainDb)
{
    // numPhases is L here; CFsCwInterpolation later widens upFactor but leaves numPhases as L.
    upFactor = std::clamp (up, 1, maxUpFactor);
    step = std::max (1, down);
    numPhases = upFactor;

    // The constructor made this generator a COversamplingFilterCoeffs, so the downcast matches.
    auto& coeffs = static_cast<COversamplingFilterCoeffs&> (*generator);
    coeffs.setSampleRate (rate);
    coeffs.setUpFactor (upFactor);
    coeffs.setLength (taps);
    coeffs.setCutoff (cutoffHz);
    coeffs.setGainDb (gainDb);

    // This is ⌈taps / L⌉ rounded up to a multiple of 4: 100 taps at L = 3 gives 34, then 36.
    tapsPerPhase = std::min (((upFactor + taps - 1) / upFactor + 3) & ~3, ringSize);
    buildTables (coeffs, taps);
    reset();
}

namespace
{
// The phases in the order in which outputs stepping by `step` from phase 0
// use them, then any the steps never reach.
std::vector<int> phasesInOrderOfUse (int numPhases, int step)
{
    std::vector<int> order;
    std::vector<bool> listed ((size_t) numPhases, false);
    // Each phase is listed at most once, so the walk ends within numPhases steps. For example, 4
    // phases stepping by 6 give 0, 2, then the rest, 1 and 3.
    for (int phase = 0; ! listed[(size_t) phase]; phase = (phase + step) % numPhases)
    {
        order.push_back (phase);
        listed[(size_t) phase] = true;
    }
    for (int phase = 0; phase < numPhases; ++phase)
        if (! listed[(size_t) phase])
            order.push_back (phase);
    return order;
}

// The kernels sum the last four taps of a table whose length is 4 more than
// a multiple of 8 on their own, after the rest; when they are all zero they
// add nothing, and leaving them out changes no other partial sum.
int tapsThatCount (const float* table, int tapsPerPhase)
{
    // For example, P = 12 with its last four coefficients zero counts 8 taps.
    if (tapsPerPhase % 8 != 4)
        return tapsPerPhase;
    for (int k = tapsPerPhase - 4; k < tapsPerPhase; ++k)
        if (table[k] != 0.0f)
            return tapsPerPhase;
    return tapsPerPhase - 4;
}
}

void CFscBase::buildTables (const COversamplingFilterCoeffs& coeffs, int taps)
{
    constexpr int floatsPerVector = (int) (AlignedFloats::alignment / sizeof (float));
    // P is rounded up to whole vectors so every table starts on an aligned boundary.
    const int stride = (tapsPerPhase + floatsPerVector - 1) / floatsPerVector * floatsPerVector;

    auto order = phasesInOrderOfUse (numPhases, step);
    order.push_back (numPhases);   // the extra table, last

    // A new block is zero-filled, so taps beyond the filter's length stay zero in each table.
    tableBlock = AlignedFloats ((size_t) stride * order.size());
    phases.assign (order.size(), PhaseJob {});
    for (size_t slot = 0; slot < order.size(); ++slot)
    {
        const int j = order[slot];
        float* table = tableBlock.data() + slot * (size_t) stride;
        // Table j takes taps j, j + L, and so on. For the extra table, j = L, this gives taps L,
        // 2L, and so on: table 0 moved on by one tap.
        for (int k = 0; k < tapsPerPhase && j + k * upFactor < taps; ++k)
            table[k] = (float) coeffs.getValue (j + k * upFactor);
        // Tables are stored by phase number, not by slot, so phases[j] finds table j wherever it
        // lies in the block. order holds each of 0 to L exactly once, so every entry is set.
        phases[(size_t) j] = { table, tapsThatCount (table, tapsPerPhase), 0 };
    }
}

void CFscBase::push (const float* const* inputs, int frame, int count)
{
    // Input i goes to historyIndex − 1 − i, so the frames fill the rings
    // downwards in at most two stretches: down to index 0, then from the top.
    for (int pushed = 0; pushed < count;)
    {
        // For example, historyIndex 2 and count 5: first top 1 and stretch 2, which puts inputs 0
        // and 1 at 1 and 0. Then top wraps to 1023 with stretch 3, putting inputs 2, 3 and 4 at
        // 1023, 1022 and 1021.
        const int top = (historyIndex - pushed - 1) & ringMask;
        const int stretch = std::min (count - pushed, top + 1);
        for (int c = 0; c < numChannels; ++c)
        {
            const float* in = inputs[c] + frame + pushed;
            float* ring = ringData[(size_t) c] + top - stretch + 1;
            copyReversed (in, stretch, ring);
            copyReversed (in, stretch, ring + ringSize);
        }
        pushed += stretch;
    }
    // historyIndex now marks the newest frame; in the example, 2 − 5 wraps to 1021.
    historyIndex = (historyIndex - count) & ringMask;
}

void CFscBase::phaseSums (const FirKernels& kernels, int phase, float* sums) const
{
    const PhaseJob& table = phases[(size_t) phase];
    const PhaseJob job { table.coeffs, table.taps, historyIndex };
    float* outputs[maxChannels];
    // Channel c's output pointer is sums + c, so the single job's result for c lands in sums[c].
    for (int c = 0; c < numChannels; ++c)
        outputs[c] = sums + c;
    kernels.phaseSums (&job, 1, getRings(), numChannels, outputs);
}

template <typename ComputeFrame>
int CFscBase::resample (const float* const* inputs, int n, ComputeFrame computeFrame)
{
    // Positions on the up-sampled grid: f is the next output's, g the one
    // just past the newest input pushed so far.
    const int64_t end = (int64_t) n * upFactor;
    // For example, L = 4, M = 3, n = 2 from accumulator 0. Input 0 is pushed (g = 4) and outputs
    // sit at positions 0 and 3. Then input 1 is pushed (g = 8) and the next output sits at
    // position 2. f reaches 9 and the loop stops with 3 outputs.
    int64_t f = phaseAccumulator;
    int64_t g = 0;
    int consumed = 0;
    int produced = 0;

    while (f < end)
    {
        while (f >= g)
        {
            push (inputs, consumed++);
            g += upFactor;
        }
        // upFactor + f − g lies in [0, upFactor), because the inner loop stops as soon as g passes
        // f and each push moves g by only upFactor.
        computeFrame ((int) (upFactor + f - g), produced++);
        f += step;
    }

    // Inputs past the last output are still pushed, so the next call finds its history complete.
    while (consumed < n)
        push (inputs, consumed++);

    // The overshoot past this block carries into the next call: 9 − 8 = 1 in the example above.
    phaseAccumulator = f - end;
    return produced;
}

//==============================================================================
CFsConverter::CFsConverter (int channels)
    : CFscBase (channels), jobs ((size_t) maxJobs)
{
}

int CFsConverter::maxRunLength() const
{
    // A run of r inputs yields at most ⌈r × L / M⌉ outputs.
    const int byJobs = (int) ((int64_t) maxJobs * step / upFactor);
    // For example, L = 3, M = 2, P = 36 gives 1024 × 2 / 3 = 682 by jobs and 1024 − 36 = 988 by
    // history, so the limit is 682.
    return std::max (1, std::min (ringSize - getTapsPerPhase(), byJobs));
}

int CFsConverter::planRun (int count)
{
    // The next output's phase, and how many inputs of the run it needs.
    int phase = (int) (phaseAccumulator % upFactor);
    // For example, an accumulator of 9 with L = 4 means phase 1, needing 3 inputs of the run.
    int needed = (int) (phaseAccumulator / upFactor) + 1;
    const int wholeInputsPerStep = step / upFactor;
    const int phasesPerStep = step % upFactor;
    int planned = 0;

    while (needed <= count)
    {
        // Its newest input will lie `needed` places before the current one.
        const PhaseJob& table = phases[(size_t) phase];
        // The run is pushed after this plan and puts its input i at historyIndex − 1 − i. The
        // output's newest input, number needed − 1, then sits at historyIndex − needed.
        jobs[(size_t) planned++] = { table.coeffs, table.taps, (historyIndex - needed) & ringMask };

        // A step of M moves M / L whole inputs and M % L phases, carrying one more input when the
        // phase passes L.
        phase += phasesPerStep;
        needed += wholeInputsPerStep;
        if (phase >= upFactor)
        {
            phase -= upFactor;
            ++needed;
        }
    }

    // For example, L = 4, M = 3, accumulator 0, count 2. Jobs are planned at (phase, needed)
    // (0,1), (3,1) and (2,2), then the loop stops at (1,3). The new accumulator is (3 − 1 − 2) × 4
    // + 1 = 1, the same value resample reaches.
    phaseAccumulator = (int64_t) (needed - 1 - count) * upFactor + phase;
    return planned;
}

int CFsConverter::processBlock (const FirKernels& kernels, const float* const* inputs, float* const* outputs, int n)
{
    const int runLength = maxRunLength();
    int consumed = 0;
    int produced = 0;

    while (consumed < n)
    {
        const int count = std::min (runLength, n - consumed);
        // The run is planned before it is pushed, because planRun reads historyIndex as it stands
        // before the run's frames arrive.
        const int planned = planRun (count);
        push (inputs, consumed, count);

        float* runOutputs[maxChannels];
        // Each run writes its outputs right after the previous run's.
        for (int c = 0; c < numChannels; ++c)
            runOutputs[c] = outputs[c] + produced;
        kernels.phaseSums (jobs.data(), planned, getRings(), numChannels, runOutputs);

        consumed += count;
        produced += planned;
    }
    return produced;
}

//==============================================================================
int COversamplingFilter::processBlock (const FirKernels& kernels, const float* const* inputs, float* const* outputs, int n)
{
    // Every input yields all L phases in order, so output i × L + k comes from phase k; step and
    // phaseAccumulator play no part here.
    for (int i = 0; i < n; ++i)
    {
        push (inputs, i);
        for (int k = 0; k < upFactor; ++k)
        {
            float sums[maxChannels];
            phaseSums (kernels, k, sums);
            for (int c = 0; c < numChannels; ++c)
                outputs[c][i * upFactor + k] = sums[c];
        }
    }
    return n * upFactor;
}

//==============================================================================
void CFsCwInterpolation::setupVariableRatio (int taps, int rate, int cutoffHz, int up, int outputRate)
{
    // Set-up uses a down factor of 1, so the tables lie in plain phase order. upFactor and step
    // are then rewritten for the fine grid while numPhases stays L.
    setupPolyphase (taps, rate, cutoffHz, up, 1, 0.0);
    upFactor = numPhases << fractionBits;
    // For example, 44100 Hz to 48000 Hz with 4 phases: 44100 × 4 / 48000 × 16384 = 60211.2,
    // truncated to 60211.
    step = (int) ((double) rate * numPhases / outputRate * (1 << fractionBits));
}

int CFsCwInterpolation::processBlock (const FirKernels& kernels, const float* const* inputs, float* const* outputs, int n)
{
    return resample (inputs, n, [&] (int position, int index)
    {
        // The top bits pick the phase and the low 14 bits weight the next one. For the last phase,
        // phase + 1 is L, which reads the extra table.
        const int phase = position >> fractionBits;
        const float frac = (float) (position & fractionMask) * fractionScale;
        float s0[maxChannels], s1[maxChannels];
        phaseSums (kernels, phase, s0);
        phaseSums (kernels, phase + 1, s1);
        for (int c = 0; c < numChannels; ++c)
            outputs[c][index] = (1.0f - frac) * s0[c] + frac * s1[c];
    });
}
