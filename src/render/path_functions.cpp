// The table of both paths, for the systems that have both (the web build has the shader
// path alone).
#include "render/classic/classic_path.h"
#include "render/render_path.h"
#include "render/shader/shader_path.h"

RenderPathFunctions renderPathFunctions(RenderPath path)
{
    return path == RenderPath::shader ? shaderPathFunctions() : classicPathFunctions();
}
