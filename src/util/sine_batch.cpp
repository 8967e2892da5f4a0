// The batch sine: eight (AVX-512) or four (AVX2) arguments at a time through the fast path
// where the processor has them (util/sine_batch_avx512.cpp, sine_batch_avx2.cpp), two in the
// web build (WebAssembly SIMD), each lane holding nearestSin's bits; what is left, and every
// argument elsewhere, one by one.
#include "util/sine.h"

#include "util/cpu_features.h"
#include "util/sine_batch_wide.h"

#if defined(__wasm_simd128__)
#include "util/lanes_wasm.h"
#include "util/sine_batch_lanes.h"
#endif

namespace {

// Whole groups of `width` arguments; returns how many it did, none where the width is missing.
int wideGroups(int width, const double* x, double* out, int count)
{
#if defined(KABRINO_WIDE_VECTORS)
    if (width == 8 && cpuHasAvx512f())
        return sine_detail::batchAvx512(x, out, count);
    if (width == 4 && cpuHasAvx2())
        return sine_detail::batchAvx2(x, out, count);
#elif defined(__wasm_simd128__)
    if (width == 2)
        return sine_fast::batchLanes<lanes::Wasm2>(x, out, count);
#else
    (void)width, (void)x, (void)out, (void)count;
#endif
    return 0;
}

void oneByOne(const double* x, double* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = nearestSin(x[i]);
}

}  // namespace

void nearestSinBatch(const double* x, double* out, int count)
{
    int first = wideGroups(8, x, out, count);
    first += wideGroups(4, x + first, out + first, count - first);
    first += wideGroups(2, x + first, out + first, count - first);
    oneByOne(x + first, out + first, count - first);
}

namespace sine_detail {

bool batchRunsAt(int width)
{
#if defined(KABRINO_WIDE_VECTORS)
    if (width == 8)
        return cpuHasAvx512f();
    if (width == 4)
        return cpuHasAvx2();
#elif defined(__wasm_simd128__)
    if (width == 2)
        return true;
#endif
    return width == 1;
}

void nearestSinBatchAt(int width, const double* x, double* out, int count)
{
    const int first = wideGroups(width, x, out, count);
    oneByOne(x + first, out + first, count - first);
}

}  // namespace sine_detail
