// Reading the picture just drawn back from the classic path's back buffer.
#pragma once

#include <cstdint>

// Bottom row first, RGB, rows packed.
void readClassicPixels(int width, int height, uint8_t* rgb);
