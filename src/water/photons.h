// Wave photons: particles that travel across the grid, bounce off solid cells and add
// sin(phase) * amplitude into the height of the cell they stand on.
#pragma once

#include <cstdint>

#include "util/numeric.h"
#include "water/grid.h"
#include "water/water_scratch.h"

// New life in place: at a tap while the taps pour, where it stands once they have stopped.
void spawnPhoton(Photon& p, RandomState& random, bool tapsRunning);

// Checks the photon's present cell; on a solid cell puts it back at (prevX, prevY),
// weakens it and reflects it. True for a wall hit.
bool collidePhoton(const WaterState& water, Photon& p, float prevX, float prevY);

// Moves every photon by dtMs milliseconds of travel (0.1 cell per millisecond); a spent one
// respawns, at a tap while the taps run.
void stepPhotons(WaterState& water, RandomState& random, int32_t dtMs, bool tapsRunning);

// Adds every photon into the height field.
void depositPhotons(WaterState& water, WaterScratch& scratch);

// Multiplies every height by 0.95: once per frame, whatever the frame time.
void dampHeightField(WaterState& water);
