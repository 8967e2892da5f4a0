// The tiled room around the bath and the bath itself: floor, walls, ceiling, tub and feet.
#pragma once

#include <cstdint>

#include "scene/scene.h"

// 32 x 32 wall tile (blue, green, red, alpha bytes), made on the first drawWalls; null before.
extern uint8_t* tileTexture;

// Chequered floor, 8 squares of 2.5 units along each side; leaves 2D texturing off.
void drawFloor();
// Four tiled walls and the plain ceiling; leaves 2D texturing off.
void drawWalls();
// The tub of bath `bathVariant`, in pale green.
void drawBath(const SceneState& scene, int32_t bathVariant);
// The tub's feet, in gold, sunk 0.05 into the floor.
void drawFeet(const SceneState& scene, int32_t bathVariant);
