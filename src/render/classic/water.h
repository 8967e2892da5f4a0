// The water sheet through fixed-function vertex arrays, lit by the plain Phong program.
#pragma once

#include <cstdint>

#include "render/classic/classic_drawing.h"
#include "water/surface.h"

// Draws the sheet of bath `bathVariant` at `level` over the cells the collision map calls
// water, built in the drawing's water sheet. Leaves the surface's translation and scale on the
// model-view matrix; nothing is drawn after it.
void drawWaterSurface(ClassicDrawing& drawing, const float* heights, const uint8_t* collisionMap,
                      int32_t bathVariant, float level);

// The colour of the surface and of the taps' streams.
void setWaterColour();
