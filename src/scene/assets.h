// Small built-in tables that go with the bath meshes and the floor.
#pragma once

#include <cstdint>

// The floor pattern: 2 x 2 texels of blue, green, red, alpha; black, white / white, black.
extern const uint8_t checkerTexture[16];

// The drawn water grid's z extent and z shift per bath variant, matched to the bath meshes'
// z extents (8.08 and 12.11) and z centres (0.013 and -0.616).
extern const float waterGridDepth[2];
extern const float waterGridOffset[2];
