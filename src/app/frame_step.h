// One frame of the show: timeline and shoreline, photons, damping, the scroll-text stamp,
// the drawing and the buffer swap, always in this order.
#pragma once

#include <cstdint>

#include "water/grid.h"

// Where a frame goes: the window, the capture tool or a test.
struct FrameTarget {
    void (*draw)(void* user) = nullptr;     // draws the scene (drawScene for the real thing)
    void (*present)(void* user) = nullptr;  // swaps the buffers
    void* user = nullptr;
};

// The unstamped heights while the scroll text is pressed into the field and drawn.
extern float heightBackup[kGridCells];

void frameStep(const FrameTarget& target, int32_t dtMs);
