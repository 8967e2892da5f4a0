// The shader path's executor, its row in the table of drawing paths.
#pragma once

#include "render/path_executor.h"

// Over a ShaderDrawing, made by its create, on a core 3.3 context (an OpenGL ES 3.0 one
// serves as well).
extern const PathExecutor kShaderExecutor;
