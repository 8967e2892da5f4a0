// The water surface's per-vertex normals. Every lane of the vector loop performs the scalar
// cell's operations in the scalar order (float differences and sums, then double length,
// square root and quotient), so the normals are the same bits whichever loop computes them.
#include "water/surface.h"

#include <cmath>

#include "util/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(KABRINO_WIDE_VECTORS)
// GCC 12 warns about the placeholder vectors inside its own AVX-512 conversion intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

namespace {

constexpr float kCornerWeight = 0.7f;
// 0.2 squared in single precision: the weight of the normal's vertical part.
constexpr float kUpSquared = 0.040000003f;

inline float height(const float* heights, int column, int row) { return heights[gridIndex(column, row)]; }

// 1 / |n| of a cell whose eight neighbours are as high as itself: still water, nearly half
// the grid over a show, computed once instead of a square root and a division per cell.
const double kFlatScale = 1.0 / std::sqrt(double{kUpSquared});

void normalAt(const float* heights, float (*normals)[3], int c, int h)
{
    const float m = height(heights, c, h);
    // Neighbour minus centre, named by (row offset, column offset).
    auto d = [&](int dr, int dc) { return height(heights, c + dc, h + dr) - m; };
    const float nx = ((d(1, 1) + d(-1, 1)) * kCornerWeight - (d(1, -1) + d(-1, -1)) * kCornerWeight) -
                     d(0, -1) + d(0, 1);
    const float nz = ((d(1, -1) + d(1, 1)) * kCornerWeight - (d(-1, -1) + d(-1, 1)) * kCornerWeight) -
                     d(-1, 0) + d(1, 0);
    const double lengthSquared = double{nx} * double{nx} + double{nz} * double{nz} + double{kUpSquared};
    const double s = lengthSquared == double{kUpSquared} ? kFlatScale : 1.0 / std::sqrt(lengthSquared);
    float* normal = normals[gridIndex(c, h)];
    normal[0] = static_cast<float>(double{nx} * s);
    normal[1] = static_cast<float>(double{-0.2f} * s);
    normal[2] = static_cast<float>(double{nz} * s);
}

#if defined(__SSE2__)

// The scale 1 / sqrt(l) of two lanes; still water skips the square root and the division.
inline __m128d scaleOf(__m128d lengthSquared)
{
    const __m128d up = _mm_set1_pd(double{kUpSquared});
    if (_mm_movemask_pd(_mm_cmpeq_pd(lengthSquared, up)) == 3)
        return _mm_set1_pd(kFlatScale);
    return _mm_div_pd(_mm_set1_pd(1.0), _mm_sqrt_pd(lengthSquared));
}

// Columns c .. c + 3 of row h.
void normalsOfFour(const float* heights, float (*normals)[3], int c, int h)
{
    const float* below = heights + gridIndex(c, h - 1);
    const float* centre = heights + gridIndex(c, h);
    const float* above = heights + gridIndex(c, h + 1);
    const __m128 m = _mm_loadu_ps(centre);
    auto d = [&](const float* row, int dc) { return _mm_sub_ps(_mm_loadu_ps(row + dc), m); };
    const __m128 w = _mm_set1_ps(kCornerWeight);

    const __m128 nx = _mm_add_ps(
        _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(_mm_add_ps(d(above, 1), d(below, 1)), w),
                              _mm_mul_ps(_mm_add_ps(d(above, -1), d(below, -1)), w)),
                   d(centre, -1)),
        d(centre, 1));
    const __m128 nz = _mm_add_ps(
        _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(_mm_add_ps(d(above, -1), d(above, 1)), w),
                              _mm_mul_ps(_mm_add_ps(d(below, -1), d(below, 1)), w)),
                   d(below, 0)),
        d(above, 0));

    float out[3][4];
    const __m128d up = _mm_set1_pd(double{kUpSquared});
    const __m128d vertical = _mm_set1_pd(double{-0.2f});
    for (int half = 0; half < 2; ++half) {
        const __m128d x = _mm_cvtps_pd(half == 0 ? nx : _mm_movehl_ps(nx, nx));
        const __m128d z = _mm_cvtps_pd(half == 0 ? nz : _mm_movehl_ps(nz, nz));
        const __m128d lengthSquared = _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(z, z)), up);
        const __m128d s = scaleOf(lengthSquared);
        _mm_storel_pi(reinterpret_cast<__m64*>(&out[0][half * 2]), _mm_cvtpd_ps(_mm_mul_pd(x, s)));
        _mm_storel_pi(reinterpret_cast<__m64*>(&out[1][half * 2]), _mm_cvtpd_ps(_mm_mul_pd(vertical, s)));
        _mm_storel_pi(reinterpret_cast<__m64*>(&out[2][half * 2]), _mm_cvtpd_ps(_mm_mul_pd(z, s)));
    }
    for (int lane = 0; lane < 4; ++lane) {
        float* normal = normals[gridIndex(c + lane, h)];
        normal[0] = out[0][lane];
        normal[1] = out[1][lane];
        normal[2] = out[2][lane];
    }
}

#endif

#if defined(KABRINO_WIDE_VECTORS)

// Columns c .. c + 15 of row h: the four-column loop's operations on 16 float and 8 double
// lanes (full-width square roots and divisions are four times the SSE2 rate where present).
__attribute__((target("avx512f"))) void normalsOfSixteen(const float* heights, float (*normals)[3], int c, int h)
{
    const float* below = heights + gridIndex(c, h - 1);
    const float* centre = heights + gridIndex(c, h);
    const float* above = heights + gridIndex(c, h + 1);
    const __m512 m = _mm512_loadu_ps(centre);
    const __m512 w = _mm512_set1_ps(kCornerWeight);
    const __m512 a0 = _mm512_sub_ps(_mm512_loadu_ps(above), m);
    const __m512 aMinus = _mm512_sub_ps(_mm512_loadu_ps(above - 1), m);
    const __m512 aPlus = _mm512_sub_ps(_mm512_loadu_ps(above + 1), m);
    const __m512 b0 = _mm512_sub_ps(_mm512_loadu_ps(below), m);
    const __m512 bMinus = _mm512_sub_ps(_mm512_loadu_ps(below - 1), m);
    const __m512 bPlus = _mm512_sub_ps(_mm512_loadu_ps(below + 1), m);
    const __m512 cMinus = _mm512_sub_ps(_mm512_loadu_ps(centre - 1), m);
    const __m512 cPlus = _mm512_sub_ps(_mm512_loadu_ps(centre + 1), m);

    const __m512 nx = _mm512_add_ps(
        _mm512_sub_ps(_mm512_sub_ps(_mm512_mul_ps(_mm512_add_ps(aPlus, bPlus), w),
                                    _mm512_mul_ps(_mm512_add_ps(aMinus, bMinus), w)),
                      cMinus),
        cPlus);
    const __m512 nz = _mm512_add_ps(
        _mm512_sub_ps(_mm512_sub_ps(_mm512_mul_ps(_mm512_add_ps(aMinus, aPlus), w),
                                    _mm512_mul_ps(_mm512_add_ps(bMinus, bPlus), w)),
                      b0),
        a0);

    float out[3][16];
    const __m512d up = _mm512_set1_pd(double{kUpSquared});
    const __m512d vertical = _mm512_set1_pd(double{-0.2f});
    for (int half = 0; half < 2; ++half) {
        const __m256 nxHalf = half == 0 ? _mm512_castps512_ps256(nx)
                                        : _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(nx), 1));
        const __m256 nzHalf = half == 0 ? _mm512_castps512_ps256(nz)
                                        : _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(nz), 1));
        const __m512d x = _mm512_cvtps_pd(nxHalf);
        const __m512d z = _mm512_cvtps_pd(nzHalf);
        const __m512d lengthSquared = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(x, x), _mm512_mul_pd(z, z)), up);
        const __m512d s = _mm512_cmp_pd_mask(lengthSquared, up, _CMP_EQ_OQ) == 0xFF
                              ? _mm512_set1_pd(kFlatScale)
                              : _mm512_div_pd(_mm512_set1_pd(1.0), _mm512_sqrt_pd(lengthSquared));
        _mm256_storeu_ps(&out[0][half * 8], _mm512_cvtpd_ps(_mm512_mul_pd(x, s)));
        _mm256_storeu_ps(&out[1][half * 8], _mm512_cvtpd_ps(_mm512_mul_pd(vertical, s)));
        _mm256_storeu_ps(&out[2][half * 8], _mm512_cvtpd_ps(_mm512_mul_pd(z, s)));
    }
    for (int lane = 0; lane < 16; ++lane) {
        float* normal = normals[gridIndex(c + lane, h)];
        normal[0] = out[0][lane];
        normal[1] = out[1][lane];
        normal[2] = out[2][lane];
    }
}

#pragma GCC diagnostic pop

#endif

}  // namespace

void computeSurfaceNormals(const WaterState& water, float (*normals)[3])
{
    const float* heights = water.HeightField;
#if defined(KABRINO_WIDE_VECTORS)
    const bool wide = cpuHasAvx512f();
#endif
    for (int h = 1; h < kGridRows - 1; ++h) {
        int c = 1;
#if defined(KABRINO_WIDE_VECTORS)
        if (wide) {
            for (; c + 16 <= kGridColumns - 1; c += 16)
                normalsOfSixteen(heights, normals, c, h);
        }
#endif
#if defined(__SSE2__)
        for (; c + 4 <= kGridColumns - 1; c += 4)
            normalsOfFour(heights, normals, c, h);
#endif
        for (; c < kGridColumns - 1; ++c)
            normalAt(heights, normals, c, h);
    }
}
