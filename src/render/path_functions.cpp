// The table of both paths, for the systems that have both (the web build has the shader
// path alone).
#include "render/classic/draw_scene.h"
#include "render/classic/graphics.h"
#include "render/classic/read_back.h"
#include "render/classic/warm_up.h"
#include "render/render_path.h"
#include "render/shader/shader_scene.h"

namespace {

// One classic drawing for the process until the table hands the caller's in.
ClassicDrawing& classicDrawing()
{
    static ClassicDrawing& drawing = *new ClassicDrawing();
    return drawing;
}

bool initClassic(GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    return initGraphics(classicDrawing(), loader, report, error);
}

void drawClassic(const ShowState& show, float aspect)
{
    drawScene(classicDrawing(), show, aspect);
}

void warmUpClassic()
{
    drawWarmUpFrame(classicDrawing());
}

const RenderPathFunctions kClassic = {
    GlContextKind::compatibility, initClassic, drawClassic, warmUpClassic, readClassicPixels,
};

// One shader drawing for the process until the table hands the caller's in.
ShaderDrawing& shaderDrawing()
{
    static ShaderDrawing& drawing = *createShaderDrawing();
    return drawing;
}

bool initShader(GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    return initShaderPath(shaderDrawing(), loader, report, error);
}

void drawShader(const ShowState& show, float aspect)
{
    drawShaderScene(shaderDrawing(), show, aspect);
}

void warmUpShader()
{
    warmUpShaderPath(shaderDrawing());
}

void readShaderPixels(int width, int height, uint8_t* rgb)
{
    readShaderPathPixels(shaderDrawing(), width, height, rgb);
}

const RenderPathFunctions kShader = {
    GlContextKind::core33, initShader, drawShader, warmUpShader, readShaderPixels,
};

}  // namespace

const RenderPathFunctions& renderPathFunctions(RenderPath path)
{
    return path == RenderPath::shader ? kShader : kClassic;
}
