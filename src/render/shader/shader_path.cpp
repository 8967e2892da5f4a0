#include "render/shader/shader_path.h"

#include "render/shader/shader_drawing.h"
#include "render/shader/shader_scene.h"

namespace {

ShaderDrawing& shader(Drawing& drawing)
{
    return static_cast<ShaderDrawing&>(drawing);
}

Drawing* create()
{
    return createShaderDrawing();
}

void destroy(Drawing* drawing)
{
    destroyShaderDrawing(static_cast<ShaderDrawing*>(drawing));
}

bool init(Drawing& drawing, GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    return initShaderPath(shader(drawing), loader, report, error);
}

void draw(Drawing& drawing, const FrameView& view, float aspect)
{
    drawShaderScene(shader(drawing), view, aspect);
}

void warmUp(Drawing& drawing)
{
    warmUpShaderPath(shader(drawing));
}

void readPixels(Drawing& drawing, int width, int height, uint8_t* rgb)
{
    readShaderPathPixels(shader(drawing), width, height, rgb);
}

}  // namespace

RenderPathFunctions shaderPathFunctions()
{
    RenderPathFunctions f;
    f.context = GlContextKind::core33;
    f.create = create;
    f.destroy = destroy;
    f.init = init;
    f.draw = draw;
    f.warmUp = warmUp;
    f.readPixels = readPixels;
    return f;
}
