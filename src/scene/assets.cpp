#include "scene/assets.h"

const uint8_t checkerTexture[16] = {
    0, 0, 0, 255,        255, 255, 255, 255,  // row 0: black, white
    255, 255, 255, 255,  0, 0, 0, 255,        // row 1: white, black
};
