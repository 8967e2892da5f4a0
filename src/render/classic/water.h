// The water sheet through fixed-function vertex arrays, lit by the plain Phong program.
#pragma once

#include <cstdint>

#include "water/surface.h"

// The sheet this path draws from, rebuilt by every drawWaterSurface.
extern WaterSheet classicWaterSheet;

// Draws the sheet of bath `bathVariant` at `level` over the cells the collision map calls
// water. Leaves the surface's translation and scale on the model-view matrix; nothing is
// drawn after it.
void drawWaterSurface(const WaterState& water, int32_t bathVariant, float level);

// The colour of the surface and of the taps' streams.
void setWaterColour();
