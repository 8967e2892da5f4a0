// The scene's built-in texture and colours.
#pragma once

#include <cstdint>

// The floor pattern: 2 x 2 texels of blue, green, red, alpha; black, white / white, black.
extern const uint8_t checkerTexture[16];


// The colours the scene gives its meshes (RGB): the tub, its feet, the taps.
constexpr float kBathColour[3] = {0.7f, 0.9f, 0.7f};
constexpr float kFeetColour[3] = {1.0f, 0.9f, 0.0f};
constexpr float kTapColour[3] = {0.9f, 0.7f, 0.0f};

// The feet stand a little sunk into the floor.
constexpr float kFeetDrop = -0.05f;
