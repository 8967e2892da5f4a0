// The show's clock: fills the bath for 143 s, drains it for 65 s, stops the taps and asks
// for the drain sound; then rebuilds the shoreline at the level the frame started with.
#pragma once

#include <cstdint>

extern uint32_t showTime;    // milliseconds of show time, compared unsigned
extern float waterLevel;     // world height of the water plane; 4.0 until the first frame
extern uint8_t tapsRunning;  // 1 while the bath fills

// One frame of the timeline, then the collision map at `level` (the level before this frame).
void advanceShow(float level, int32_t dtMs);

// Back to the state at start.
void resetTimeline();
