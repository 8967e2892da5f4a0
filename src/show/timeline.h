// The show's clock: fills the bath for 143 s, drains it for 65 s, stops the taps and asks
// for the drain sound.
#pragma once

#include <cstdint>

#include "show/sound_cue.h"

struct TimelineState {
    uint32_t showTime = 0;    // milliseconds of show time, compared unsigned
    float waterLevel = 4.0f;  // world height of the water plane; 4.0 until the first frame
    uint8_t tapsRunning = 1;  // 1 while the bath fills
};

// One frame of the timeline: the level for this frame's show time, then the clock moves on.
// Returns the drain cue in the first draining frame (the one that stops the taps), none in
// every other.
SoundCue advanceShow(TimelineState& timeline, int32_t dtMs);
