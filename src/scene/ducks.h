// Drawing the rubber ducks, the two taps and their streams, as the frame step left them.
#pragma once

#include "data/mesh.h"
#include "scene/duck_motion.h"
#include "scene/streams.h"

// Binds the 64 x 64 duck texture (made once per context, clamped, linear) and turns
// texturing on.
void setUpDuckTexture();
// The main duck, floating where its motion placed it.
void drawDuck(const DuckState& ducks, const Mesh& duck);
// The two small ducks of the second bath.
void drawExtraDucks(const DuckState& ducks, const Mesh& duck);
// Both taps, each with its stream while the taps run.
void drawTaps(const StreamState& streams, const Mesh& tap);
// One tap in the current frame, in its brass colour.
void drawTap(const Mesh& tap);
// One stream's triangles, in the tap's frame.
void drawStream(const StreamTriangle (&triangles)[kStreamTriangles]);
