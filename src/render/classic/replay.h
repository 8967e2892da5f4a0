// Carrying a draw list out through GL 1.x: the camera through GLU onto the matrix stacks, each
// item's transform steps through glTranslatef, glRotatef and glScalef on a pushed model-view
// matrix, its material through the fixed-function state and the two Phong programs.
#pragma once

#include "render/classic/classic_drawing.h"
#include "show/draw_list.h"

// Projection and viewing transform of `sight` through GLU, the model-view matrix current.
void loadSight(const CameraSight& sight);

// Items [first, last) of the list, each in its own pushed matrix; starts from and leaves the
// unlit state (no program, lighting, texturing or blending).
void replayItems(ClassicDrawing& drawing, const DrawList& list, int first, int last);

// The whole frame: cleared, light 0 set anew (under the identity model-view, fixed to the
// eye) when the list's light is not the one it holds, the camera, every item.
void replayDrawList(ClassicDrawing& drawing, const DrawList& list);
