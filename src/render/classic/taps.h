// Drawing the two taps and, while they run, their streams.
#pragma once

#include "data/mesh.h"
#include "render/classic/classic_drawing.h"
#include "scene/streams.h"

// Both taps, each with its stream while the taps run.
void drawTaps(ClassicDrawing& drawing, const StreamState& streams, const Mesh& tap);
// One tap in the current frame, in its brass colour.
void drawTap(ClassicDrawing& drawing, const Mesh& tap);
// One stream's triangles, in the tap's frame.
void drawStream(const StreamTriangle (&triangles)[kStreamTriangles]);
