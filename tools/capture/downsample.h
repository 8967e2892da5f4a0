// Supersampling's last step: a picture drawn `factor` times wider and higher, filtered down to
// width x height by averaging each factor x factor block (a box filter, rounded to nearest).
#pragma once

#include <cstdint>

// `large` holds (width * factor) x (height * factor) RGB pixels, `small` gets width x height;
// rows in the same order in both.
void boxDownsample(const uint8_t* large, int width, int height, int factor, uint8_t* small);
