// The 288 x 128 water grid shared by the height field, the collision map and the wall
// normals. Cell (column c, row r) is element r * 288 + c; columns run along world x and
// rows along world z.
#pragma once

#include <cstdint>

constexpr int kGridColumns = 288;
constexpr int kGridRows = 128;
constexpr int kGridCells = kGridColumns * kGridRows;

constexpr int gridIndex(int column, int row) { return row * kGridColumns + column; }

// Water heights; a positive height lowers the drawn surface.
extern float HeightField[kGridCells];

// 1 = solid, 0 = water; rebuilt every frame from the bath at the water level.
extern uint8_t CollisionMap[kGridCells];

// Horizontal wall normal of each solid cell: (x, z) pairs, first float with the columns.
extern float WallNormals[kGridCells * 2];

// Back to the state at start: everything zero.
void resetWaterGrid();
