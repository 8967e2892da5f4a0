/*
 * Global height field, collision map and wall normals, and a reset that zeroes all three.
 */
#include "water/grid.h"

#include <cstring>

float HeightField[kGridCells];
uint8_t CollisionMap[kGridCells];
float WallNormals[kGridCells * 2];

void resetWaterGrid()
{
    std::memset(HeightField, 0, sizeof HeightField);
    std::memset(CollisionMap, 0, sizeof CollisionMap);
    std::memset(WallNormals, 0, sizeof WallNormals);
}
