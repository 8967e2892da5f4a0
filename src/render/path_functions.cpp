// The table of both paths, for the systems that have both (the web build has the shader
// path alone).
#include "render/classic/draw_scene.h"
#include "render/classic/graphics.h"
#include "render/classic/read_back.h"
#include "render/classic/warm_up.h"
#include "render/render_path.h"
#include "render/shader/shader_scene.h"

namespace {

const RenderPathFunctions kClassic = {
    GlContextKind::compatibility, initGraphics, drawScene, drawWarmUpFrame, readClassicPixels,
};

const RenderPathFunctions kShader = {
    GlContextKind::core33, initShaderPath, drawShaderScene, warmUpShaderPath, readShaderPathPixels,
};

}  // namespace

const RenderPathFunctions& renderPathFunctions(RenderPath path)
{
    return path == RenderPath::shader ? kShader : kClassic;
}
