// The 288 x 128 water grid shared by the height field, the collision map and the wall
// normals. Cell (column c, row r) is element r * 288 + c; columns run along world x and
// rows along world z.
#pragma once

#include <cstdint>

constexpr int kGridColumns = 288;
constexpr int kGridRows = 128;
constexpr int kGridCells = kGridColumns * kGridRows;

constexpr int gridIndex(int column, int row) { return row * kGridColumns + column; }

// One wave packet running over the grid.
struct Photon {
    float x;          // column coordinate, in cells
    float y;          // row coordinate, in cells
    float amplitude;  // 1 at spawn; x0.99 a frame, x0.7 a wall hit
    float phase;      // degrees, +50 a moving frame, never wrapped
    float dirX;       // unit direction along the columns
    float dirY;       // ... and along the rows
};

constexpr int kPhotonCount = 10000;

// The water's whole state: heights, the shore and its wall normals, and the wave photons.
// Plain data; a fresh value (all zero) is the state at start. Each array starts on a cache
// line, for the loops that sweep them.
struct WaterState {
    alignas(64) float HeightField[kGridCells] = {};      // a positive height lowers the drawn surface
    alignas(64) uint8_t CollisionMap[kGridCells] = {};   // 1 = solid, 0 = water; rebuilt every frame
    alignas(64) float WallNormals[kGridCells * 2] = {};  // (x, z) of each solid cell, first float with the columns
    alignas(64) Photon photons[kPhotonCount] = {};
};
