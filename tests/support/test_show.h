// The show state a test program works on: one value for the whole program, reachable as
// `show` the way the demo's subsystems see their own parts of it.
#pragma once

#include <cstdint>

#include "app/show_start.h"

ShowState& testShow();
inline ShowState& show = testShow();

// The show as the demo starts it (seed 1 unless told otherwise), with no media handler.
void startTestShow(uint32_t seed = 1);

// One scroller step on the test show's heights; the end code is kept in show.showEnded, as
// the frame step keeps it.
void stepScroller(int32_t dtMs);
