// The rubber ducks' rocking: a bob and three tilts a duck, advanced once a drawn frame with
// small random nudges.
#pragma once

#include <cstdint>

#include "util/numeric.h"

// Animation angles of one duck, in radians; each wraps at 6.242.
struct DuckMotion {
    float bob;
    float tiltX;
    float tiltZ;
    float tiltY;
};

struct DuckState {
    DuckMotion mainDuckMotion = {};
    DuckMotion extraDuckMotion[2] = {};  // the two small ducks of the second bath
    // Where each duck floats in the frame being drawn: placed with the bob from before the step.
    float mainDuckY = 0.0f;
    float extraDuckY[2] = {};
};

// Places the main duck on the water at `level`, then advances it (three random draws:
// tilt x, z, y).
void advanceMainDuck(DuckState& ducks, RandomState& random, float level);

// The same for the two small ducks, duck 0 first (six random draws); duck 0 never bobs.
void advanceExtraDucks(DuckState& ducks, RandomState& random, float level);

// Where the ducks float (x, z) and how large they are drawn.
constexpr float kMainDuckPlace[2] = {-2.0f, 1.0f};
constexpr float kMainDuckScale = 0.4f;
constexpr float kExtraDuckPlace[2][2] = {{0.0f, -3.0f}, {2.0f, 2.5f}};
constexpr float kExtraDuckScale = 0.2f;

// A duck's rocking as turns in degrees about x, y and z, applied in that order.
void duckTilts(const DuckMotion& motion, float degrees[3]);
