// The batch sine on eight AVX-512 lanes: util/sine_batch_lanes.h's loop for lanes::Avx512.
#include "util/cpu_features.h"

#if defined(KABRINO_WIDE_VECTORS)

// Headers of code that runs elsewhere come first and are compiled for the baseline: the
// switch below makes every function defined after it AVX-512 code, and none of that may be
// shared with the rest of the program or run before main.
#include <immintrin.h>

#include <concepts>
#include <cstdint>

#include "util/sine.h"
#include "util/sine_batch_wide.h"
#include "util/sine_tables.h"

// GCC 12 warns about the placeholder vectors inside its own AVX-512 intrinsics.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC target("avx512f")

#include "util/lanes_avx512.h"
#include "util/sine_batch_lanes.h"

int sine_detail::batchAvx512(const double* x, double* out, int count)
{
    return sine_fast::batchLanes<lanes::Avx512>(x, out, count);
}

#endif
