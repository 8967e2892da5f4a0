// Rubber ducks rocking on the water, the two taps and their streams.
#pragma once

// Animation angles of one duck, in radians; each wraps at 6.242.
struct DuckMotion {
    float bob;
    float tiltX;
    float tiltZ;
    float tiltY;
};

extern DuckMotion mainDuckMotion;
extern DuckMotion extraDuckMotion[2];

void drawDuck(float level);
void drawExtraDucks(float level);
void drawTaps();
void resetDucks();
