// Working memory of one frame's water step. Every call writes it before reading it, so it
// carries nothing from one frame to the next and is no part of the show: whoever runs the
// frames owns one and hands it down.
#pragma once

#include <cstdint>

#include "water/grid.h"

// A run of cells of one row that the shoreline's fill has just marked; the rows above and
// below it are still to be looked at.
struct FillSpan {
    uint16_t row;
    uint16_t first;
    uint16_t last;
};

struct WaterScratch {
    // Every span holds at least one cell that no other span holds, so the grid bounds their number.
    FillSpan fillSpans[kGridCells];
    // Each photon's phase in radians and its sine, worked out several at a time.
    alignas(64) double photonRadians[kPhotonCount];
    alignas(64) double photonSines[kPhotonCount];
};
