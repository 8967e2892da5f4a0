// The water surface's per-vertex normals: each row sixteen columns at a time where the
// processor has AVX-512 (water/surface_normals_avx512.cpp), then four at a time with SSE2
// (or WebAssembly SIMD in the web build), then one by one; the same bits whichever width
// computes a cell (water/surface_normals_lanes.h).
#include "water/surface.h"

#include <cmath>

#include "util/cpu_features.h"
#include "util/lanes_one.h"
#include "water/surface_normals_lanes.h"
#include "water/surface_normals_wide.h"

#if defined(__SSE2__)
#include "util/lanes_sse2.h"
#elif defined(__wasm_simd128__)
#include "util/lanes_wasm.h"
#endif

const double surface_normals::kFlatScale = 1.0 / std::sqrt(double{surface_normals::kUpSquared});

namespace {

using namespace surface_normals;

// Row h from column c on in groups of `width` columns; returns the first column left (c
// itself where the width is missing).
int groupsOfRow(int width, const float* heights, float (*normals)[3], int c, int h)
{
#if defined(KABRINO_WIDE_VECTORS)
    if (width == 16 && cpuHasAvx512f())
        return rowAvx512(heights, normals, c, h);
#endif
#if defined(__SSE2__)
    if (width == 4)
        return normalsOfRow<lanes::Sse2>(heights, normals, c, h);
#elif defined(__wasm_simd128__)
    if (width == 4)
        return normalsOfRow<lanes::Wasm4>(heights, normals, c, h);
#endif
    if (width == 1)
        return normalsOfRow<lanes::One>(heights, normals, c, h);
    return c;
}

}  // namespace

void computeSurfaceNormals(const float* heights, float (*normals)[3])
{
    constexpr int kWidestFirst[] = {16, 4, 1};
    for (int h = 1; h < kGridRows - 1; ++h) {
        int c = 1;
        for (int width : kWidestFirst)
            c = groupsOfRow(width, heights, normals, c, h);
    }
}

namespace surface_detail {

bool normalsRunAt(int width)
{
#if defined(KABRINO_WIDE_VECTORS)
    if (width == 16)
        return cpuHasAvx512f();
#endif
#if defined(__SSE2__) || defined(__wasm_simd128__)
    if (width == 4)
        return true;
#endif
    return width == 1;
}

void computeSurfaceNormalsAt(int width, const float* heights, float (*normals)[3])
{
    for (int h = 1; h < kGridRows - 1; ++h) {
        const int c = groupsOfRow(width, heights, normals, 1, h);
        groupsOfRow(1, heights, normals, c, h);
    }
}

}  // namespace surface_detail
