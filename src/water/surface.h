// The translucent water sheet over the bath, shaped and shaded from the height field.
#pragma once

#include "water/grid.h"

// Per-vertex normals of the height field, laid out like it; the outer ring stays zero.
extern float SurfaceNormals[kGridCells][3];

// Recomputes the normals of the grid's interior from the current heights.
void computeSurfaceNormals();

// Draws the sheet at `level` over the cells the collision map calls water. Leaves the
// surface's translation and scale on the model-view matrix; nothing is drawn after it.
void drawWaterSurface(float level);

// The colour of the surface and of the taps' streams: RGBA (0.7, 0.7, 1.0, 0.6).
void setWaterColour();

// Back to the state at start: every normal zero.
void resetSurface();
