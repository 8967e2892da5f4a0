// Draws one frame of the scene, in its fixed order, into the current GL context. Reads the
// show state only.
#pragma once

#include "scene/show_state.h"

void drawScene(const ShowState& show, float aspect);
