// The batch sine on four AVX2 lanes: util/sine_batch_lanes.h's loop for lanes::Avx2.
#include "util/cpu_features.h"

#if defined(KABRINO_WIDE_VECTORS)

// Headers of code that runs elsewhere come first and are compiled for the baseline: the
// switch below makes every function defined after it AVX2 code, and none of that may be
// shared with the rest of the program or run before main.
#include <immintrin.h>

#include <concepts>
#include <cstdint>

#include "util/sine.h"
#include "util/sine_batch_wide.h"
#include "util/sine_tables.h"

#pragma GCC target("avx2")

#include "util/lanes_avx2.h"
#include "util/sine_batch_lanes.h"

int sine_detail::batchAvx2(const double* x, double* out, int count)
{
    return sine_fast::batchLanes<lanes::Avx2>(x, out, count);
}

#endif
