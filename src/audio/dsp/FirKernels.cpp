#include "audio/dsp/FirKernels.h"

#if defined (__x86_64__) || defined (__i386__)
 #include <immintrin.h>
 #define PLOVARA_DSP_X86 1
#endif

namespace
{
float dotScalar (const float* coeffs, const float* history, int n)
{
    float sum = 0.0f;
    for (int k = 0; k < n; ++k)
        sum += coeffs[k] * history[k];
    return sum;
}

void dotPairScalar (const float* coeffs, const float* h0, const float* h1, int n, float& sum0, float& sum1)
{
    sum0 = dotScalar (coeffs, h0, n);
    sum1 = dotScalar (coeffs, h1, n);
}

float symmetricScalar (const float* coeffs, const float* window, int taps, int firstPair)
{
    float sum = 0.0f;
    for (int k = firstPair; k < taps / 2; ++k)
        sum += coeffs[k] * (window[k] + window[taps - 1 - k]);
    return sum;
}

float centreTap (const float* coeffs, const float* window, int taps)
{
    return (taps & 1) != 0 ? coeffs[taps / 2] * window[taps / 2] : 0.0f;
}

// A batch of phase jobs, one output at a time through a path's dot products.
template <float (*dot) (const float*, const float*, int),
          void (*dotPair) (const float*, const float*, const float*, int, float&, float&)>
void phaseSumsEach (const PhaseJob* jobs, int count, const float* const* histories, int channels, float* const* outputs)
{
    for (int j = 0; j < count; ++j)
    {
        const PhaseJob& job = jobs[j];
        int c = 0;
        for (; c + 1 < channels; c += 2)
            dotPair (job.coeffs, histories[c] + job.historyOffset, histories[c + 1] + job.historyOffset, job.taps,
                     outputs[c][j], outputs[c + 1][j]);
        for (; c < channels; ++c)
            outputs[c][j] = dot (job.coeffs, histories[c] + job.historyOffset, job.taps);
    }
}

#if PLOVARA_DSP_X86
float horizontalSum (__m128 v)
{
    __m128 shuffled = _mm_movehl_ps (v, v);
    __m128 sums = _mm_add_ps (v, shuffled);
    shuffled = _mm_shuffle_ps (sums, sums, 0x55);
    return _mm_cvtss_f32 (_mm_add_ss (sums, shuffled));
}

float dotSse (const float* coeffs, const float* history, int n)
{
    __m128 acc0 = _mm_setzero_ps();
    __m128 acc1 = _mm_setzero_ps();
    int k = 0;
    for (; k + 8 <= n; k += 8)
    {
        acc0 = _mm_add_ps (acc0, _mm_mul_ps (_mm_loadu_ps (coeffs + k), _mm_loadu_ps (history + k)));
        acc1 = _mm_add_ps (acc1, _mm_mul_ps (_mm_loadu_ps (coeffs + k + 4), _mm_loadu_ps (history + k + 4)));
    }
    for (; k + 4 <= n; k += 4)
        acc0 = _mm_add_ps (acc0, _mm_mul_ps (_mm_loadu_ps (coeffs + k), _mm_loadu_ps (history + k)));

    return horizontalSum (_mm_add_ps (acc0, acc1)) + dotScalar (coeffs + k, history + k, n - k);
}

void dotPairSse (const float* coeffs, const float* h0, const float* h1, int n, float& sum0, float& sum1)
{
    __m128 acc0 = _mm_setzero_ps();
    __m128 acc1 = _mm_setzero_ps();
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const __m128 c = _mm_loadu_ps (coeffs + k);
        acc0 = _mm_add_ps (acc0, _mm_mul_ps (c, _mm_loadu_ps (h0 + k)));
        acc1 = _mm_add_ps (acc1, _mm_mul_ps (c, _mm_loadu_ps (h1 + k)));
    }
    sum0 = horizontalSum (acc0) + dotScalar (coeffs + k, h0 + k, n - k);
    sum1 = horizontalSum (acc1) + dotScalar (coeffs + k, h1 + k, n - k);
}

float symmetricSse (const float* coeffs, const float* window, int taps)
{
    const int pairs = taps / 2;
    __m128 acc = _mm_setzero_ps();
    int k = 0;
    for (; k + 4 <= pairs; k += 4)
    {
        const __m128 older = _mm_loadu_ps (window + k);
        const __m128 newer = _mm_loadu_ps (window + taps - 4 - k);
        const __m128 pairSum = _mm_add_ps (older, _mm_shuffle_ps (newer, newer, _MM_SHUFFLE (0, 1, 2, 3)));
        acc = _mm_add_ps (acc, _mm_mul_ps (_mm_loadu_ps (coeffs + k), pairSum));
    }
    return horizontalSum (acc) + symmetricScalar (coeffs, window, taps, k) + centreTap (coeffs, window, taps);
}

#define PLOVARA_AVX2 __attribute__ ((target ("avx2,fma")))
// For the pieces of the batch kernels, which pass vectors.
#define PLOVARA_AVX2_INLINE __attribute__ ((target ("avx2,fma"), always_inline)) inline

PLOVARA_AVX2_INLINE
float horizontalSum256 (__m256 v)
{
    const __m128 sum = _mm_add_ps (_mm256_castps256_ps128 (v), _mm256_extractf128_ps (v, 1));
    __m128 shuffled = _mm_movehl_ps (sum, sum);
    __m128 sums = _mm_add_ps (sum, shuffled);
    shuffled = _mm_shuffle_ps (sums, sums, 0x55);
    return _mm_cvtss_f32 (_mm_add_ss (sums, shuffled));
}

// The 8-wide part of dotAvx2, over the taps below a multiple of 8, folded
// into one vector; returns the taps it covered.
PLOVARA_AVX2_INLINE
int dotBodyAvx2 (const float* coeffs, const float* history, int n, __m256& body)
{
    __m256 acc0 = _mm256_setzero_ps();
    __m256 acc1 = _mm256_setzero_ps();
    int k = 0;
    for (; k + 16 <= n; k += 16)
    {
        acc0 = _mm256_fmadd_ps (_mm256_loadu_ps (coeffs + k), _mm256_loadu_ps (history + k), acc0);
        acc1 = _mm256_fmadd_ps (_mm256_loadu_ps (coeffs + k + 8), _mm256_loadu_ps (history + k + 8), acc1);
    }
    for (; k + 8 <= n; k += 8)
        acc0 = _mm256_fmadd_ps (_mm256_loadu_ps (coeffs + k), _mm256_loadu_ps (history + k), acc0);

    body = _mm256_add_ps (acc0, acc1);
    return k;
}

// The 4-wide tail of the 8-wide dot products: taps k to k + 3.
PLOVARA_AVX2_INLINE
float tailSum (const float* coeffs, const float* history, int k)
{
    return horizontalSum (_mm_mul_ps (_mm_loadu_ps (coeffs + k), _mm_loadu_ps (history + k)));
}

PLOVARA_AVX2
float dotAvx2 (const float* coeffs, const float* history, int n)
{
    __m256 body;
    int k = dotBodyAvx2 (coeffs, history, n, body);
    float sum = horizontalSum256 (body);
    if (k + 4 <= n)
    {
        sum += tailSum (coeffs, history, k);
        k += 4;
    }
    return sum + dotScalar (coeffs + k, history + k, n - k);
}

// The 8-wide part of dotPairAvx2, like dotBodyAvx2 for two channels.
PLOVARA_AVX2_INLINE
int dotPairBodiesAvx2 (const float* coeffs, const float* h0, const float* h1, int n, __m256& body0, __m256& body1)
{
    // Four accumulators per channel keep the fused multiply-adds independent.
    __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), a2 = _mm256_setzero_ps(), a3 = _mm256_setzero_ps();
    __m256 b0 = _mm256_setzero_ps(), b1 = _mm256_setzero_ps(), b2 = _mm256_setzero_ps(), b3 = _mm256_setzero_ps();
    int k = 0;
    for (; k + 32 <= n; k += 32)
    {
        const __m256 c0 = _mm256_loadu_ps (coeffs + k);
        const __m256 c1 = _mm256_loadu_ps (coeffs + k + 8);
        const __m256 c2 = _mm256_loadu_ps (coeffs + k + 16);
        const __m256 c3 = _mm256_loadu_ps (coeffs + k + 24);
        a0 = _mm256_fmadd_ps (c0, _mm256_loadu_ps (h0 + k), a0);
        b0 = _mm256_fmadd_ps (c0, _mm256_loadu_ps (h1 + k), b0);
        a1 = _mm256_fmadd_ps (c1, _mm256_loadu_ps (h0 + k + 8), a1);
        b1 = _mm256_fmadd_ps (c1, _mm256_loadu_ps (h1 + k + 8), b1);
        a2 = _mm256_fmadd_ps (c2, _mm256_loadu_ps (h0 + k + 16), a2);
        b2 = _mm256_fmadd_ps (c2, _mm256_loadu_ps (h1 + k + 16), b2);
        a3 = _mm256_fmadd_ps (c3, _mm256_loadu_ps (h0 + k + 24), a3);
        b3 = _mm256_fmadd_ps (c3, _mm256_loadu_ps (h1 + k + 24), b3);
    }
    a0 = _mm256_add_ps (a0, a2);
    a1 = _mm256_add_ps (a1, a3);
    b0 = _mm256_add_ps (b0, b2);
    b1 = _mm256_add_ps (b1, b3);
    for (; k + 8 <= n; k += 8)
    {
        const __m256 c = _mm256_loadu_ps (coeffs + k);
        a0 = _mm256_fmadd_ps (c, _mm256_loadu_ps (h0 + k), a0);
        b0 = _mm256_fmadd_ps (c, _mm256_loadu_ps (h1 + k), b0);
    }
    body0 = _mm256_add_ps (a0, a1);
    body1 = _mm256_add_ps (b0, b1);
    return k;
}

PLOVARA_AVX2
void dotPairAvx2 (const float* coeffs, const float* h0, const float* h1, int n, float& sum0, float& sum1)
{
    __m256 body0, body1;
    int k = dotPairBodiesAvx2 (coeffs, h0, h1, n, body0, body1);
    float tail0 = 0.0f, tail1 = 0.0f;   // the sum of an empty tail, +0
    if (k + 4 <= n)
    {
        tail0 = tailSum (coeffs, h0, k);
        tail1 = tailSum (coeffs, h1, k);
        k += 4;
    }
    sum0 = horizontalSum256 (body0) + tail0 + dotScalar (coeffs + k, h0 + k, n - k);
    sum1 = horizontalSum256 (body1) + tail1 + dotScalar (coeffs + k, h1 + k, n - k);
}

// The horizontal sums of eight vectors at once, each added up in the order
// horizontalSum256 uses: those of vectors 0, 2, 4, 6 in the low half of the
// result, of 1, 3, 5, 7 in the high half.
PLOVARA_AVX2_INLINE
__m256 horizontalSums8 (const __m256* v)
{
    // Lanes j and j + 4 of each vector ...
    __m256 halves[4];
    for (int i = 0; i < 4; ++i)
        halves[i] = _mm256_add_ps (_mm256_permute2f128_ps (v[2 * i], v[2 * i + 1], 0x20),
                                   _mm256_permute2f128_ps (v[2 * i], v[2 * i + 1], 0x31));
    // ... then lanes 0 + 2 and 1 + 3 of those ...
    const __m256 pairs01 = _mm256_add_ps (_mm256_shuffle_ps (halves[0], halves[1], _MM_SHUFFLE (1, 0, 1, 0)),
                                          _mm256_shuffle_ps (halves[0], halves[1], _MM_SHUFFLE (3, 2, 3, 2)));
    const __m256 pairs23 = _mm256_add_ps (_mm256_shuffle_ps (halves[2], halves[3], _MM_SHUFFLE (1, 0, 1, 0)),
                                          _mm256_shuffle_ps (halves[2], halves[3], _MM_SHUFFLE (3, 2, 3, 2)));
    // ... and the two of those.
    return _mm256_add_ps (_mm256_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (2, 0, 2, 0)),
                          _mm256_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (3, 1, 3, 1)));
}

// How a group of outputs can be finished together. With a multiple of 4
// taps the dot products of dotAvx2 and dotPairAvx2 are (the horizontal sum
// of the body + the tail) + the empty rest, +0; a tail exists only with 4
// taps more than a multiple of 8.
enum class GroupShape { oneByOne, bodiesOnly, withTails };

GroupShape shapeOf (const PhaseJob* jobs, int count)
{
    int allTaps = 0;
    for (int i = 0; i < count; ++i)
        allTaps |= jobs[i].taps;
    if ((allTaps & 3) != 0)
        return GroupShape::oneByOne;
    return (allTaps & 4) != 0 ? GroupShape::withTails : GroupShape::bodiesOnly;
}

// The sums of a group: the bodies' horizontal sums, the tails (when there
// are any) and the empty rest, added in that order.
PLOVARA_AVX2_INLINE
__m256 finishGroup (const __m256* bodies, const float* tails, GroupShape shape)
{
    __m256 sums = horizontalSums8 (bodies);
    if (shape == GroupShape::withTails)
        sums = _mm256_add_ps (sums, _mm256_loadu_ps (tails));
    return _mm256_add_ps (sums, _mm256_setzero_ps());
}

// Stereo, in groups of four outputs whose sums are finished together where
// the taps allow: output i's channels are vectors 2i and 2i + 1, so the low
// half of the sums is the left channel.
PLOVARA_AVX2
void phaseSumsStereoAvx2 (const PhaseJob* jobs, int count, const float* const* histories, float* const* outputs)
{
    for (int j = 0; j < count;)
    {
        const GroupShape shape = j + 4 <= count ? shapeOf (jobs + j, 4) : GroupShape::oneByOne;
        if (shape != GroupShape::oneByOne)
        {
            __m256 bodies[8];
            float tails[8] = {};   // dotPairAvx2's empty tail adds +0
            for (int i = 0; i < 4; ++i)
            {
                const PhaseJob& job = jobs[j + i];
                const float* h0 = histories[0] + job.historyOffset;
                const float* h1 = histories[1] + job.historyOffset;
                const int k = dotPairBodiesAvx2 (job.coeffs, h0, h1, job.taps, bodies[2 * i], bodies[2 * i + 1]);
                if (k + 4 <= job.taps)
                {
                    tails[i] = tailSum (job.coeffs, h0, k);
                    tails[4 + i] = tailSum (job.coeffs, h1, k);
                }
            }
            const __m256 sums = finishGroup (bodies, tails, shape);
            _mm_storeu_ps (outputs[0] + j, _mm256_castps256_ps128 (sums));
            _mm_storeu_ps (outputs[1] + j, _mm256_extractf128_ps (sums, 1));
            j += 4;
        }
        else
        {
            const PhaseJob& job = jobs[j];
            dotPairAvx2 (job.coeffs, histories[0] + job.historyOffset, histories[1] + job.historyOffset, job.taps,
                         outputs[0][j], outputs[1][j]);
            ++j;
        }
    }
}

// Mono, likewise in groups of eight outputs, each put into the vector whose
// sum lands in its place.
PLOVARA_AVX2
void phaseSumsMonoAvx2 (const PhaseJob* jobs, int count, const float* const* histories, float* const* outputs)
{
    constexpr int vectorOfOutput[8] = { 0, 2, 4, 6, 1, 3, 5, 7 };
    for (int j = 0; j < count;)
    {
        const GroupShape shape = j + 8 <= count ? shapeOf (jobs + j, 8) : GroupShape::oneByOne;
        if (shape != GroupShape::oneByOne)
        {
            __m256 bodies[8];
            // dotAvx2 adds no tail where there is none: −0 adds nothing, not
            // even to a zero of either sign.
            float tails[8] = { -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f };
            for (int i = 0; i < 8; ++i)
            {
                const PhaseJob& job = jobs[j + i];
                const float* h = histories[0] + job.historyOffset;
                const int k = dotBodyAvx2 (job.coeffs, h, job.taps, bodies[vectorOfOutput[i]]);
                if (k + 4 <= job.taps)
                    tails[i] = tailSum (job.coeffs, h, k);
            }
            _mm256_storeu_ps (outputs[0] + j, finishGroup (bodies, tails, shape));
            j += 8;
        }
        else
        {
            const PhaseJob& job = jobs[j];
            outputs[0][j] = dotAvx2 (job.coeffs, histories[0] + job.historyOffset, job.taps);
            ++j;
        }
    }
}

void phaseSumsAvx2 (const PhaseJob* jobs, int count, const float* const* histories, int channels, float* const* outputs)
{
    if (channels == 2)
        phaseSumsStereoAvx2 (jobs, count, histories, outputs);
    else if (channels == 1)
        phaseSumsMonoAvx2 (jobs, count, histories, outputs);
    else
        phaseSumsEach<dotAvx2, dotPairAvx2> (jobs, count, histories, channels, outputs);
}

PLOVARA_AVX2
float symmetricAvx2 (const float* coeffs, const float* window, int taps)
{
    const int pairs = taps / 2;
    const __m256i reversed = _mm256_setr_epi32 (7, 6, 5, 4, 3, 2, 1, 0);
    __m256 acc = _mm256_setzero_ps();
    int k = 0;
    for (; k + 8 <= pairs; k += 8)
    {
        const __m256 older = _mm256_loadu_ps (window + k);
        const __m256 newer = _mm256_permutevar8x32_ps (_mm256_loadu_ps (window + taps - 8 - k), reversed);
        acc = _mm256_fmadd_ps (_mm256_loadu_ps (coeffs + k), _mm256_add_ps (older, newer), acc);
    }
    return horizontalSum256 (acc) + symmetricScalar (coeffs, window, taps, k) + centreTap (coeffs, window, taps);
}
#endif

float symmetricScalarFull (const float* coeffs, const float* window, int taps)
{
    return symmetricScalar (coeffs, window, taps, 0) + centreTap (coeffs, window, taps);
}
}

const FirKernels& FirKernels::forPath (DspPath path)
{
    static const FirKernels scalar { dotScalar, dotPairScalar, symmetricScalarFull,
                                     phaseSumsEach<dotScalar, dotPairScalar> };
#if PLOVARA_DSP_X86
    static const FirKernels sse { dotSse, dotPairSse, symmetricSse, phaseSumsEach<dotSse, dotPairSse> };
    static const FirKernels avx2 { dotAvx2, dotPairAvx2, symmetricAvx2, phaseSumsAvx2 };
    if (path == DspPath::avx2)
        return avx2;
    if (path == DspPath::sse)
        return sse;
#endif
    (void) path;
    return scalar;
}
