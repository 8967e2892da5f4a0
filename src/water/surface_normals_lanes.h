// The water surface's per-vertex normals, written once for any lane type of util/lanes_one.h's
// interface: one column (lanes::One), four (lanes::Sse2) or sixteen (lanes::Avx512Wide) of a
// row at a time. Every lane performs one cell's operations in the same order (float
// differences and sums, then double length, square root and quotient), so the normals are the
// same bits whichever width computes them. Included after a target switch by the wide files:
// everything here is a template or a constant.
#pragma once

#include "water/grid.h"

namespace surface_normals {

constexpr float kCornerWeight = 0.7f;
// 0.2 squared in single precision: the weight of the normal's vertical part.
constexpr float kUpSquared = 0.040000003f;

// 1 / |n| of a cell whose eight neighbours are as high as itself: still water, nearly half
// the grid over a show, computed once instead of a square root and a division per cell.
// Defined in water/surface_normals.cpp: a wide file must not run code before main.
extern const double kFlatScale;

// Columns c .. c + L::kLanes - 1 of row h.
template <class L>
[[gnu::always_inline]] inline void normalsOfLanes(const float* heights, float (*normals)[3], int c, int h)
{
    using F = typename L::F;
    using D = typename L::D;
    const float* below = heights + gridIndex(c, h - 1);
    const float* centre = heights + gridIndex(c, h);
    const float* above = heights + gridIndex(c, h + 1);
    const F m = L::load(centre);
    // Neighbour minus centre: the row and the column offset.
    auto d = [&](const float* row, int dc) { return L::load(row + dc) - m; };
    const F w = kCornerWeight;
    const F nx = ((d(above, 1) + d(below, 1)) * w - (d(above, -1) + d(below, -1)) * w) - d(centre, -1) +
                 d(centre, 1);
    const F nz = ((d(above, -1) + d(above, 1)) * w - (d(below, -1) + d(below, 1)) * w) - d(below, 0) +
                 d(above, 0);

    float out[3][L::kLanes];
    const D up = double{kUpSquared};
    for (int half = 0; half < L::kHalves; ++half) {
        const D x = L::widen(nx, half);
        const D z = L::widen(nz, half);
        const D lengthSquared = x * x + z * z + up;
        const D s = L::all(lengthSquared == up) ? D(kFlatScale) : D(1.0) / L::sqrt(lengthSquared);
        L::narrowStore(&out[0][half * L::kHalfLanes], x * s);
        L::narrowStore(&out[1][half * L::kHalfLanes], D(double{-0.2f}) * s);
        L::narrowStore(&out[2][half * L::kHalfLanes], z * s);
    }
    for (int lane = 0; lane < L::kLanes; ++lane) {
        float* normal = normals[gridIndex(c + lane, h)];
        normal[0] = out[0][lane];
        normal[1] = out[1][lane];
        normal[2] = out[2][lane];
    }
}

// Row h from column c on in whole groups of L::kLanes, as far as the interior reaches; returns
// the first column left.
template <class L>
int normalsOfRow(const float* heights, float (*normals)[3], int c, int h)
{
    for (; c + L::kLanes <= kGridColumns - 1; c += L::kLanes)
        normalsOfLanes<L>(heights, normals, c, h);
    return c;
}

}  // namespace surface_normals
