// The page's frame clock: the browser calls for frames at its own rate (and not at all while
// the tab is hidden); a frame runs once 10 ms have passed, as the desktop's pacing waits.
#pragma once

#include <cstdint>

// The longest step a frame is given: a tab the browser paused comes back to the show where it
// left it, not minutes later, as one stalled desktop frame of 100 ms would be counted.
constexpr int32_t kPageMaxFrameMs = 100;

// Milliseconds the frame called at `now` is given, from the last frame's `last` (both on the
// wrapping 32-bit millisecond clock): 0 (no frame) before 10 ms have passed, then what passed,
// at most kPageMaxFrameMs. Moves `last` to `now` when a frame runs.
int32_t pageFrameTime(uint32_t now, uint32_t& last);
