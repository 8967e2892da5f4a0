// The taps' streams: ten random translucent triangles a tap from the spout down to the
// water, made anew every drawn frame while the taps run.
#pragma once

#include <cstdint>

#include "util/numeric.h"

constexpr int kStreamTriangles = 10;

// The taps in world space: the tap frame's y = 0 is world height 5.6, the spout's stream
// starts 0.8 below it, and the taps stand at z = -1.275 and z = 1.275.
constexpr float kTapHeight = 5.6f;
constexpr float kSpoutDrop = -0.8f;
constexpr float kTapZ = 1.275f;
constexpr float kTapX = -8.0f;
// The tap mesh is turned a quarter about y and drawn at 0.4 of its size.
constexpr float kTapTurnDegrees = 90.0f;
constexpr float kTapScale = 0.4f;

// One triangle in the tap's frame.
struct StreamTriangle {
    float normal[3];
    float corners[3][3];
};

struct StreamState {
    uint8_t flowing = 0;  // 1 when this frame's triangles below are to be drawn
    StreamTriangle triangles[2][kStreamTriangles] = {};  // the tap at -z, then the tap at +z
};

// One stream reaching the water at `level` (80 random draws).
void buildStream(StreamTriangle (&triangles)[kStreamTriangles], RandomState& random, float level);

// Both streams while the taps run, the tap at -z first; no random draw once they have stopped.
void buildStreams(StreamState& streams, RandomState& random, bool tapsRunning, float level);
