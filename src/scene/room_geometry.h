// The room's fixed geometry: a 40 x 40 floor, four walls 30 high, the ceiling, and how the
// floor's and the walls' textures repeat across them.
#pragma once

#include <cstdint>

struct RoomQuad {
    float normal[3];
    float corners[4][3];
};

// The chequered floor, 8 squares of 2.5 units along each side.
constexpr RoomQuad kFloor = {{0, 1, 0}, {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}};
constexpr int32_t kFloorTexCoords[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};

constexpr RoomQuad kWalls[4] = {
    {{1, 0, 0}, {{-20, 0, -20}, {-20, 0, 20}, {-20, 30, 20}, {-20, 30, -20}}},
    {{-1, 0, 0}, {{20, 0, -20}, {20, 0, 20}, {20, 30, 20}, {20, 30, -20}}},
    {{0, 0, 1}, {{-20, 0, -20}, {20, 0, -20}, {20, 30, -20}, {-20, 30, -20}}},
    {{0, 0, -1}, {{-20, 0, 20}, {20, 0, 20}, {20, 30, 20}, {-20, 30, 20}}},
};
// The tile repeats 16 times across and up every wall.
constexpr int32_t kWallTexCoords[4][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};

// Plain, untextured.
constexpr RoomQuad kCeiling = {{0, -1, 0}, {{-20, 30, -20}, {20, 30, -20}, {20, 30, 20}, {-20, 30, 20}}};

// The wall tile: 32 x 32 texels of blue, green, red, alpha; white with a dark grey first row
// and first column, the grout lines.
constexpr int kTileSize = 32;
constexpr uint32_t kTileBytes = kTileSize * kTileSize * 4;
void fillTileImage(uint8_t* image);
