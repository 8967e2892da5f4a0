// The rubber ducks' rocking: a bob and three tilts a duck, advanced once a drawn frame with
// small random nudges.
#pragma once

#include <cstdint>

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
void advanceMainDuck(DuckState& ducks, float level);

// The same for the two small ducks, duck 0 first (six random draws); duck 0 never bobs.
void advanceExtraDucks(DuckState& ducks, float level);
