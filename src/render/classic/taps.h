// Drawing the two taps and, while they run, their streams.
#pragma once

#include "data/mesh.h"
#include "scene/streams.h"

// Both taps, each with its stream while the taps run.
void drawTaps(const StreamState& streams, const Mesh& tap);
// One tap in the current frame, in its brass colour.
void drawTap(const Mesh& tap);
// One stream's triangles, in the tap's frame.
void drawStream(const StreamTriangle (&triangles)[kStreamTriangles]);
