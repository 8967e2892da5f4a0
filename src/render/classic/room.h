// The tiled room around the bath and the bath itself: floor, walls, ceiling, tub and feet.
#pragma once

#include <cstdint>

#include "render/classic/classic_drawing.h"
#include "scene/scene.h"

// Chequered floor, 8 squares of 2.5 units along each side; leaves 2D texturing off.
void drawFloor(ClassicDrawing& drawing);
// Four tiled walls and the plain ceiling; the first call makes the drawing's tile image.
// Leaves 2D texturing off.
void drawWalls(ClassicDrawing& drawing);
// The tub of bath `bathVariant`, in pale green.
void drawBath(ClassicDrawing& drawing, const SceneState& scene, int32_t bathVariant);
// The tub's feet, in gold, sunk 0.05 into the floor.
void drawFeet(ClassicDrawing& drawing, const SceneState& scene, int32_t bathVariant);
