// The water surface's normals: every vector width gives the plain formula's bits on every cell.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/bit_cast.h"
#include "water/grid.h"
#include "water/surface.h"

namespace {

// The normal of one interior cell, written out plainly: float differences and sums, then
// the length, square root and quotient in double.
void referenceNormal(const float* heights, int c, int h, float out[3])
{
    auto at = [&](int dr, int dc) { return heights[gridIndex(c + dc, h + dr)]; };
    const float m = at(0, 0);
    auto d = [&](int dr, int dc) { return at(dr, dc) - m; };
    const float nx = ((d(1, 1) + d(-1, 1)) * 0.7f - (d(1, -1) + d(-1, -1)) * 0.7f) - d(0, -1) + d(0, 1);
    const float nz = ((d(1, -1) + d(1, 1)) * 0.7f - (d(-1, -1) + d(-1, 1)) * 0.7f) - d(-1, 0) + d(1, 0);
    const double s = 1.0 / std::sqrt(double{nx} * double{nx} + double{nz} * double{nz} + double{0.040000003f});
    out[0] = static_cast<float>(double{nx} * s);
    out[1] = static_cast<float>(double{-0.2f} * s);
    out[2] = static_cast<float>(double{nz} * s);
}

// Height fields that exercise the vector lanes, the leftover columns and the still-water
// shortcut: noise, still water with isolated bumps (a vector of four with one lane moving),
// heights tiny enough that the squares fall below the rounding of 0.04, subnormal ones, huge
// ones, and rows of noise between rows of signed zeros.
enum class Field { Noise, StillWithBumps, Tiny, Subnormal, Huge, Mixed };

void fill(WaterState& water, Field field, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int cell = 0; cell < kGridCells; ++cell) {
        const float r = unit(generator);
        float v = 0.0f;
        switch (field) {
        case Field::Noise: v = r * 3.0f; break;
        case Field::StillWithBumps: v = (generator() % 37 == 0) ? r : 0.25f; break;
        case Field::Tiny: v = r * 1e-9f; break;
        case Field::Subnormal: v = r * 1e-39f; break;
        case Field::Huge: v = r * 1e30f; break;
        case Field::Mixed: v = (cell / kGridColumns) % 2 == 0 ? r : ((generator() % 5 == 0) ? -0.0f : 0.0f); break;
        }
        water.HeightField[cell] = v;
    }
}

uint32_t bitsOf(float v)
{
    return bitCast<uint32_t>(v);
}

// The forms of the normals: each width this processor runs (16 AVX-512, 4 SSE2 or WebAssembly SIMD, 1), each
// alone with single columns for what does not fill a group, and computeSurfaceNormals itself
// (width 0), which mixes them.
std::vector<int> normalForms()
{
    std::vector<int> forms;
    std::string names;
    for (int width : {16, 4, 1}) {
        if (surface_detail::normalsRunAt(width)) {
            forms.push_back(width);
            names += std::to_string(width) + " ";
        }
    }
    testing::Test::RecordProperty("widths", names);
    std::printf("surface normal widths on this processor: %s\n", names.c_str());
    forms.push_back(0);
    return forms;
}

constexpr float kSentinel = 12345.0f;

// The interior against the plain formula, the outer ring left at the sentinel.
void expectPlainNormals(const WaterState& water, const float (*normals)[3])
{
    int mismatches = 0;  // only the first few are reported
    for (int h = 0; h < kGridRows; ++h) {
        for (int c = 0; c < kGridColumns; ++c) {
            const float* got = normals[gridIndex(c, h)];
            const bool ring = h == 0 || c == 0 || h == kGridRows - 1 || c == kGridColumns - 1;
            float want[3] = {kSentinel, kSentinel, kSentinel};
            if (!ring)
                referenceNormal(water.HeightField, c, h, want);
            for (int k = 0; k < 3; ++k) {
                if (bitsOf(got[k]) != bitsOf(want[k]) && ++mismatches <= 5)
                    ADD_FAILURE() << "cell (" << c << ", " << h << ") component " << k << ": " << got[k]
                                  << " instead of " << want[k];
            }
        }
    }
}

TEST(SurfaceNormalsTest, EveryInteriorCellMatchesThePlainFormulaBitForBit)
{
    static WaterState water;
    static float normals[kGridCells][3];
    const std::vector<int> forms = normalForms();
    for (Field field : {Field::Noise, Field::StillWithBumps, Field::Tiny, Field::Subnormal, Field::Huge, Field::Mixed}) {
        fill(water, field, 7u + static_cast<uint32_t>(field));
        for (int form : forms) {
            SCOPED_TRACE(testing::Message() << "field " << static_cast<int>(field) << ", width " << form);
            for (auto& normal : normals)
                normal[0] = normal[1] = normal[2] = kSentinel;
            if (form == 0)
                computeSurfaceNormals(water.HeightField, normals);
            else
                surface_detail::computeSurfaceNormalsAt(form, water.HeightField, normals);
            expectPlainNormals(water, normals);
        }
    }
}

}  // namespace
