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

// Binds the 64 x 64 duck texture (made from `duckTexture` once per context, clamped, linear)
// and turns texturing on.
void setUpDuckTexture();
// Advances the main duck (three random draws) and draws it floating at `level`.
void drawDuck(float level);
// Advances the two small ducks of the second bath (six random draws) and draws them.
void drawExtraDucks(float level);
// Both taps, each with its stream while the taps run.
void drawTaps();
// One tap in the current frame, in its brass colour.
void drawTap();
// Ten random translucent triangles from the spout down to the water (80 random draws);
// nothing at all once the taps have stopped.
void drawStream();
void resetDucks();
