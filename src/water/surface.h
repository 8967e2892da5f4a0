// The translucent water sheet over the bath, shaped and shaded from the height field.
#pragma once

#include <cstdint>

#include "water/grid.h"

// Per-vertex normals of the height field, laid out like it; the outer ring stays zero.
// Scratch of the drawing: the interior is recomputed from the heights on every draw.
extern float SurfaceNormals[kGridCells][3];

// The drawn water grid's z extent and z shift per bath variant, matched to the bath meshes'
// z extents (8.08 and 12.11) and z centres (0.013 and -0.616).
extern const float waterGridDepth[2];
extern const float waterGridOffset[2];

// Recomputes the normals of the grid's interior from the heights.
void computeSurfaceNormals(const WaterState& water);

// Draws the sheet of bath `bathVariant` at `level` over the cells the collision map calls
// water. Leaves the surface's translation and scale on the model-view matrix; nothing is
// drawn after it.
void drawWaterSurface(const WaterState& water, int32_t bathVariant, float level);

// The colour of the surface and of the taps' streams: RGBA (0.7, 0.7, 1.0, 0.6).
void setWaterColour();
