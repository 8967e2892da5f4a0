// The classic path's executor, its row in the table of drawing paths.
#pragma once

#include "render/render_path.h"

// Over a ClassicDrawing, made by its create, on a compatibility context.
extern const PathExecutor kClassicExecutor;
