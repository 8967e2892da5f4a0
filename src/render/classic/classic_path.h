// The classic path's entry in the table of drawing paths.
#pragma once

#include "render/render_path.h"

// Its functions over a ClassicDrawing, made by its create.
RenderPathFunctions classicPathFunctions();
