// The rubber duck (body, tail, head, beak) and its 64 x 64 RGB skin. Both come from the same
// layout, so the eyes painted into the texture land on the head.
#pragma once

#include "geometry.h"

MeshData buildDuck();

// 64 x 64 texels of red, green, blue; the first row is t = 0.
std::vector<uint8_t> buildDuckTexture();
