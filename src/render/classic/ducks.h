// Drawing the rubber ducks as the frame step left them.
#pragma once

#include "data/mesh.h"
#include "render/classic/classic_drawing.h"
#include "scene/duck_motion.h"

// Binds the 64 x 64 duck texture (made once per context, clamped, linear) and turns
// texturing on.
void setUpDuckTexture(ClassicDrawing& drawing);
// The main duck, floating where its motion placed it.
void drawDuck(ClassicDrawing& drawing, const DuckState& ducks, const Mesh& duck);
// The two small ducks of the second bath.
void drawExtraDucks(ClassicDrawing& drawing, const DuckState& ducks, const Mesh& duck);
