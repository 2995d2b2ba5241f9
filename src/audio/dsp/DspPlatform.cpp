/*
 * Picks the fastest vector path the processor supports once, and caches it. ScopedDspFloatState
 * sets the floating-point control state for a stretch of DSP work and puts back the caller's state
 * when it ends. On x86 this is the whole MXCSR word; elsewhere it is only the rounding mode.
 * AlignedFloats hands out zeroed float buffers whose start and size are multiples of the
 * alignment, each freed by the allocator that made it.
 */
#include "audio/dsp/DspPlatform.h"

#include <cstdlib>
#ifdef _WIN32
 #include <malloc.h>
#endif
#include <cstring>
#include <new>

#if defined (__x86_64__) || defined (__i386__)
 #include <xmmintrin.h>
 #define PLOVARA_DSP_X86 1
#else
 #include <cfenv>
#endif

#if PLOVARA_DSP_X86
namespace
{
constexpr uint32_t allExceptionsMasked = 0x1F80;
constexpr uint32_t roundTowardZero = 0x6000;
constexpr uint32_t flushToZero = 0x8000;
constexpr uint32_t denormalsAreZero = 0x0040;

// Older processors fault when DAZ is set; the MXCSR mask saved by FXSAVE
// tells whether it exists.
bool processorHasDenormalsAreZero()
{
    // This is a 512-byte area aligned to 16, as FXSAVE requires.
    alignas (16) unsigned char area[512] = {};
    asm volatile ("fxsave %0" : "=m" (area));
    uint32_t mask = 0;
    std::memcpy (&mask, area + 28, sizeof (mask));
    // A zero mask is replaced by 0xFFBF, which lacks the DAZ bit 0x0040, so such processors report
    // no DAZ.
    if (mask == 0)
        mask = 0xFFBF;
    return (mask & denormalsAreZero) != 0;
}
}
#endif

DspPath bestDspPath()
{
#if PLOVARA_DSP_X86
    // The path is detected on the first call only, and later calls return the cached value. AVX2
    // is chosen only when FMA is present as well.
    static const DspPath best = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
            return DspPath::avx2;
        if (__builtin_cpu_supports ("sse2"))
            return DspPath::sse;
        return DspPath::scalar;
    }();
    return best;
#else
    return DspPath::scalar;
#endif
}

uint32_t ScopedDspFloatState::controlWordFor (DspPath path)
{
#if PLOVARA_DSP_X86
    // DAZ support is probed once and kept for every later call.
    static const bool hasDaz = processorHasDenormalsAreZero();
    uint32_t word = allExceptionsMasked | roundTowardZero;
    // Flush-to-zero and DAZ apply only to the vector paths, so the scalar path keeps denormals.
    // For AVX2 on a DAZ processor: 0x1F80 | 0x6000 | 0x8000 | 0x0040 = 0xFFC0.
    if (path != DspPath::scalar)
        word |= flushToZero | (hasDaz ? denormalsAreZero : 0u);
    return word;
#else
    (void) path;
    // Off x86 only the rounding mode is set, and it is the same for every path.
    return (uint32_t) FE_TOWARDZERO;
#endif
}

ScopedDspFloatState::ScopedDspFloatState (DspPath path)
{
#if PLOVARA_DSP_X86
    // The whole previous word is kept so the destructor restores exactly what the caller had.
    saved = _mm_getcsr();
    _mm_setcsr (controlWordFor (path));
#else
    saved = (uint32_t) std::fegetround();
    std::fesetround ((int) controlWordFor (path));
#endif
}

ScopedDspFloatState::~ScopedDspFloatState()
{
#if PLOVARA_DSP_X86
    _mm_setcsr (saved);
#else
    std::fesetround ((int) saved);
#endif
}

//==============================================================================
AlignedFloats::AlignedFloats (size_t numFloats)
    : count (numFloats)
{
    // The size is rounded up to whole multiples of the alignment, as aligned_alloc requires. For
    // example, 10 floats (40 bytes) become 64 bytes when the alignment is 32.
    const size_t bytes = ((numFloats * sizeof (float) + alignment - 1) / alignment) * alignment;
   #ifdef _WIN32
    // Windows' C library has no aligned_alloc: its aligned blocks have a
    // free of their own.
    floats.reset (static_cast<float*> (_aligned_malloc (bytes > 0 ? bytes : alignment, alignment)));
   #else
    // A zero size still allocates one alignment unit, so floats is not null after a successful
    // allocation.
    floats.reset (static_cast<float*> (std::aligned_alloc (alignment, bytes > 0 ? bytes : alignment)));
   #endif
    if (floats == nullptr)
        throw std::bad_alloc();
    // New buffers start zeroed; only count floats are cleared, not the padding.
    clear();
}

void AlignedFloats::clear()
{
    if (count > 0)
        std::memset (floats.get(), 0, count * sizeof (float));
}

void AlignedFloats::Free::operator() (float* p) const
{
   #ifdef _WIN32
    // A block from _aligned_malloc must go back through _aligned_free.
    _aligned_free (p);
   #else
    std::free (p);
   #endif
}
