#include "scene/assets.h"

const uint8_t checkerTexture[16] = {
    0, 0, 0, 255,        255, 255, 255, 255,  // row 0: black, white
    255, 255, 255, 255,  0, 0, 0, 255,        // row 1: white, black
};

const float waterGridDepth[2] = {8.0f, 12.4f};
const float waterGridOffset[2] = {0.0f, -0.6f};
