// Draws one frame of the scene, in its fixed order, into the current GL context. Reads the
// show state only; what it keeps between frames is in the drawing.
#pragma once

#include "render/classic/classic_drawing.h"
#include "show/show_state.h"

void drawScene(ClassicDrawing& drawing, const FrameView& view, float aspect);
