// The translucent water sheet over the bath, as both drawing paths draw it: one corner per
// grid point, lowered by the heights, with per-vertex normals, and the quads of the cells
// that are water. Plain arithmetic: the drawing only hands the arrays on.
#pragma once

#include <cstdint>

#include "water/grid.h"

// The drawn water grid's z extent and z shift per bath variant, matched to the bath meshes'
// z extents (8.08 and 12.11) and z centres (0.013 and -0.616).
extern const float waterGridDepth[2];
extern const float waterGridOffset[2];

// Heights are pressed down to 1/25 of their value on screen: the sheet's y scale.
constexpr float kSurfaceHeightScale = 0.04f;

// The colour of the surface and of the taps' streams: RGBA.
constexpr float kWaterColour[4] = {0.7f, 0.7f, 1.0f, 0.6f};

// Four corner indices a quad, at most one quad a cell below the last row and column.
constexpr int kSheetQuadIndices = (kGridRows - 1) * (kGridColumns - 1) * 4;
static_assert(kGridCells <= 65536, "a grid point's index must fit the 16-bit quad list");

struct WaterSheet {
    float corners[kGridCells][3];  // x, -height, z in the sheet's own frame
    float normals[kGridCells][3];  // the outer ring stays zero
    uint16_t quads[kSheetQuadIndices];
    int32_t quadIndexCount;        // four a drawn quad
};

// Recomputes the normals of the grid's interior from the heights into `normals`, laid out
// like the height field; the outer ring is left as it is.
void computeSurfaceNormals(const float* heights, float (*normals)[3]);

namespace surface_detail {

// Whether computeSurfaceNormals can take `width` columns at a time here: 16 (AVX-512),
// 4 (SSE2, every x86 build; WebAssembly SIMD, the web build), 1 (everywhere).
bool normalsRunAt(int width);

// computeSurfaceNormals at that one width: groups of `width` columns where normalsRunAt
// allows it, the rest of each row (all of it otherwise) one column at a time.
void computeSurfaceNormalsAt(int width, const float* heights, float (*normals)[3]);

}  // namespace surface_detail

// Fills the sheet of bath `bathVariant` for this frame: corners, normals, and the quads over
// the cells the collision map calls water.
void buildWaterSheet(const float* heights, const uint8_t* collisionMap, int32_t bathVariant,
                     WaterSheet& sheet);
