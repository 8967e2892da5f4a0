#include "render/render_path.h"

#include <algorithm>

#include "render/frame_size.h"

#if !defined(__EMSCRIPTEN__)
#include "render/classic/classic_path.h"
#endif
#include "render/shader/shader_path.h"

namespace {

// The web build has the shader path alone: GL 1.x is not there.
constexpr RenderPathRow kRenderPaths[] = {
#if !defined(__EMSCRIPTEN__)
    {RenderPath::classic, "classic", GlContextKind::compatibility, &kClassicExecutor},
#endif
    {RenderPath::shader, "shader", GlContextKind::core33, &kShaderExecutor},
};

const RenderPathRow& rowOf(RenderPath path)
{
    for (const RenderPathRow& row : kRenderPaths)
        if (row.path == path)
            return row;
    return kRenderPaths[0];
}

template <RenderPath path>
Drawing* create()
{
    const PathExecutor* executor = rowOf(path).executor;
    Drawing* drawing = executor->create();
    drawing->executor = executor;
    return drawing;
}

void destroy(Drawing* drawing)
{
    if (drawing != nullptr)
        drawing->executor->destroy(drawing);
}

bool init(Drawing& drawing, GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    return drawing.executor->init(drawing, loader, report, error);
}

void draw(Drawing& drawing, const FrameView& view, float aspect)
{
    describeFrame(view, aspect, drawing.list);
    drawing.executor->execute(drawing, drawing.list);
}

void warmUp(Drawing& drawing)
{
    describeFrame(warmUpView(drawing.warmUpShow), kFrameAspect, drawing.list);
    drawing.executor->warmUp(drawing, drawing.list);
}

void readPixels(Drawing& drawing, int width, int height, uint8_t* rgb)
{
    drawing.executor->readPixels(drawing, width, height, rgb);
}

}  // namespace

RenderPathFunctions renderPathFunctions(RenderPath path)
{
    RenderPathFunctions f;
    f.context = rowOf(path).context;
    f.create = path == RenderPath::shader ? create<RenderPath::shader> : create<RenderPath::classic>;
    f.destroy = destroy;
    f.init = init;
    f.draw = draw;
    f.warmUp = warmUp;
    f.readPixels = readPixels;
    f.setViewport = setPictureViewport;
    return f;
}

bool renderPathByName(const std::string& name, RenderPath& path)
{
    for (const RenderPathRow& row : kRenderPaths) {
        if (name == row.name) {
            path = row.path;
            return true;
        }
    }
    return false;
}

const char* renderPathName(RenderPath path)
{
    return rowOf(path).name;
}

int largestPictureSide(RenderPath path, GlProcLoader loader)
{
    return rowOf(path).executor->largestPictureSide(loader);
}

void setPictureViewport(Drawing& drawing, int width, int height)
{
    drawing.executor->setViewport(drawing, width, height);
}

int pictureSideWithin(int renderbuffer, int viewportWidth, int viewportHeight)
{
    int side = 0;
    for (const int limit : {renderbuffer, viewportWidth, viewportHeight})
        if (limit > 0)
            side = side == 0 ? limit : std::min(side, limit);
    return side;
}
