// Wave photons: particles that travel across the grid, bounce off solid cells and add
// sin(phase) * amplitude into the height of the cell they stand on.
#pragma once

#include <cstdint>

struct Photon {
    float x;          // column coordinate, in cells
    float y;          // row coordinate, in cells
    float amplitude;  // 1 at spawn; x0.99 a frame, x0.7 a wall hit
    float phase;      // degrees, +50 a moving frame, never wrapped
    float dirX;       // unit direction along the columns
    float dirY;       // ... and along the rows
};

constexpr int kPhotonCount = 10000;
extern Photon photons[kPhotonCount];

// New life in place: at a tap while the taps pour, where it stands once they have stopped.
void spawnPhoton(Photon& p);

// Checks the photon's present cell; on a solid cell puts it back at (prevX, prevY),
// weakens it and reflects it. True for a wall hit.
bool collidePhoton(Photon& p, float prevX, float prevY);

// Moves every photon by dtMs milliseconds of travel (0.1 cell per millisecond).
void stepPhotons(int32_t dtMs);

// Adds every photon into the height field.
void depositPhotons();

// Multiplies every height by 0.95: once per frame, whatever the frame time.
void dampHeightField();

// Every photon back to zero.
void resetPhotons();
