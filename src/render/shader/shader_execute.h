// Carrying a draw list out with the shader path's buffers and programs: each item's matrices
// formed from the camera and its transform steps, its material handed over as uniforms.
#pragma once

#include "render/shader/shader_drawing.h"
#include "show/draw_list.h"

// The whole frame: cleared, every item in order; leaves no program or vertex array bound.
void executeShaderList(ShaderDrawing& drawing, const DrawList& list);
