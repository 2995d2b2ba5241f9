/*
 * Checks that the batched phaseSums kernel of each available path returns the very bits that
 * single dotProduct and dotProductPair calls give, for every job and channel. It covers one to
 * three channels, batches of 1 to 40 jobs, and tap counts with and without 8-wide and 4-wide
 * remainders.
 */
#include "audio/dsp/FirKernels.h"
#include "audio/dsp/DspPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// Compares representations, so results must match bit for bit, and -0 differs from +0.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
}

// The batches finish several outputs together; each output must still be the
// very sum the single dot products give, whatever the tap counts (with and
// without 8-wide rests and 4-wide tails) and however many outputs there are.
TEST (FirKernels, BatchesGiveTheBitsOfSingleDotProducts)
{
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    // Six 160-float coefficient rows and 2048-float histories: an offset of at most 1024 plus at
    // most 152 taps stays inside each history.
    std::vector<float> coeffs (6 * 160), history0 (2048), history1 (2048), history2 (2048);
    for (auto* v : { &coeffs, &history0, &history1, &history2 })
        for (auto& x : *v)
            x = value (rng);
    const float* histories[] = { history0.data(), history1.data(), history2.data() };

    const int tapCounts[] = { 4, 8, 12, 96, 100, 104, 116, 124, 128, 152 };
    std::uniform_int_distribution<int> pick (0, (int) std::size (tapCounts) - 1), offset (0, 1024), table (0, 5);

    for (auto path : availablePaths())
        for (int channels = 1; channels <= 3; ++channels)
            for (int count : { 1, 3, 4, 7, 8, 9, 17, 40 })
            {
                SCOPED_TRACE (testing::Message() << "path " << (int) path << ", " << channels << " channels, " << count);
                const auto& kernels = FirKernels::forPath (path);
                // Batched and single calls run under the same floating-point state, so rounding
                // cannot differ between them.
                const ScopedDspFloatState floatState (path);

                std::vector<PhaseJob> jobs;
                for (int j = 0; j < count; ++j)
                    // Runs of equal tap counts, so that whole groups share them, and odd ones.
                    jobs.push_back ({ coeffs.data() + 160 * table (rng), tapCounts[j % 5 == 4 ? pick (rng) : (j / 8) % 3 + 3],
                                      offset (rng) });

                std::vector<std::vector<float>> sums ((size_t) channels, std::vector<float> ((size_t) count));
                // Pointers for channels the call does not use are null.
                float* outputs[3] = { sums[0].data(), channels > 1 ? sums[1].data() : nullptr,
                                      channels > 2 ? sums[2].data() : nullptr };
                kernels.phaseSums (jobs.data(), count, histories, channels, outputs);

                for (int j = 0; j < count; ++j)
                {
                    const PhaseJob& job = jobs[(size_t) j];
                    float expected[3] {};
                    // With two or more channels, the reference takes channels 0 and 1 from
                    // dotProductPair and any third channel from dotProduct. One channel uses
                    // dotProduct alone.
                    if (channels >= 2)
                        kernels.dotProductPair (job.coeffs, histories[0] + job.historyOffset,
                                                histories[1] + job.historyOffset, job.taps, expected[0], expected[1]);
                    for (int c = channels >= 2 ? 2 : 0; c < channels; ++c)
                        expected[c] = kernels.dotProduct (job.coeffs, histories[c] + job.historyOffset, job.taps);

                    for (int c = 0; c < channels; ++c)
                        ASSERT_TRUE (sameBits (sums[(size_t) c][(size_t) j], expected[c]))
                            << "output " << j << " channel " << c << " taps " << job.taps << ": "
                            << sums[(size_t) c][(size_t) j] << " against " << expected[c];
                }
            }
}
