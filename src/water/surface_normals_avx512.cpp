// The surface normals sixteen columns at a time on AVX-512F: water/surface_normals_lanes.h
// for lanes::Avx512Wide (full-width square roots and divisions are four times the SSE2 rate
// where present).
#include "util/cpu_features.h"

#if defined(KABRINO_WIDE_VECTORS)

// Headers of code that runs elsewhere come first and are compiled for the baseline: the
// switch below makes every function defined after it AVX-512 code, and none of that may be
// shared with the rest of the program or run before main.
#include <immintrin.h>

#include <concepts>
#include <cstdint>

#include "water/grid.h"
#include "water/surface_normals_wide.h"

// GCC 12 warns about the placeholder vectors inside its own AVX-512 intrinsics.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC target("avx512f")

#include "util/lanes_avx512.h"
#include "water/surface_normals_lanes.h"

int surface_normals::rowAvx512(const float* heights, float (*normals)[3], int c, int h)
{
    return normalsOfRow<lanes::Avx512Wide>(heights, normals, c, h);
}

#endif
