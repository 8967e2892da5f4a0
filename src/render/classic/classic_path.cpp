#include "render/classic/classic_path.h"

#include "render/classic/classic_drawing.h"
#include "render/classic/draw_scene.h"
#include "render/classic/graphics.h"
#include "render/classic/read_back.h"
#include "render/classic/warm_up.h"

namespace {

ClassicDrawing& classic(Drawing& drawing)
{
    return static_cast<ClassicDrawing&>(drawing);
}

Drawing* create()
{
    return new ClassicDrawing();
}

void destroy(Drawing* drawing)
{
    delete static_cast<ClassicDrawing*>(drawing);
}

bool init(Drawing& drawing, GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    return initGraphics(classic(drawing), loader, report, error);
}

void draw(Drawing& drawing, const FrameView& view, float aspect)
{
    drawScene(classic(drawing), view, aspect);
}

void warmUp(Drawing& drawing)
{
    drawWarmUpFrame(classic(drawing));
}

// The picture goes straight from the back buffer to the caller's rows.
void readPixels(Drawing&, int width, int height, uint8_t* rgb)
{
    readClassicPixels(width, height, rgb);
}

}  // namespace

RenderPathFunctions classicPathFunctions()
{
    RenderPathFunctions f;
    f.context = GlContextKind::compatibility;
    f.create = create;
    f.destroy = destroy;
    f.init = init;
    f.draw = draw;
    f.warmUp = warmUp;
    f.readPixels = readPixels;
    return f;
}
