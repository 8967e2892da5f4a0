// The shader path's entry in the table of drawing paths.
#pragma once

#include "render/render_path.h"

// Its functions over a ShaderDrawing, made by its create; they ask for a core 3.3 context
// (an OpenGL ES 3.0 one serves as well).
RenderPathFunctions shaderPathFunctions();
