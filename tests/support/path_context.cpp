/*
 * Sets one drawing path up in an offscreen GL context for tests, runs frames through it and reads
 * each picture back as RGB bytes.
 */
#include "path_context.h"

#include "show/describe_frame.h"

PathContext::PathContext(RenderPath path, const ShaderReport& report)
    : PathContext(path, renderPathRow(path).testedOn, report)
{
}

PathContext::PathContext(RenderPath path, GlContextKind kind, const ShaderReport& report, int width, int height)
    : path_(*renderPathRow(path).executor), drawing_(path_.create(), path_.destroy), width_(width), height_(height)
{
    buildScene(meshes_);
    // The && skips the path's init when the context did not open.
    ready_ = gl_.open(width, height, error_, kind) &&
             path_.init(*drawing_, meshes_, &OffscreenGl::procAddress, report, error_);
}

bool PathContext::init(Drawing& drawing, std::string& error) const
{
    return path_.init(drawing, meshes_, &OffscreenGl::procAddress, ShaderReport{}, error);
}

void PathContext::execute(const FrameView& view, float aspect)
{
    // One list, shared by every call and every context, is refilled on each frame.
    static DrawList list;
    describeFrame(view, aspect, list);
    path_.execute(*drawing_, list);
}

Pixels PathContext::draw(const FrameView& view)
{
    execute(view);
    return read();
}

Pixels PathContext::read()
{
    // The cast comes before the multiplication, so the byte count is computed in size_t.
    Pixels picture(static_cast<size_t>(width_) * height_ * 3);
    path_.readPixels(*drawing_, width_, height_, picture.data());
    return picture;
}

void PathContext::warmUp()
{
    static DrawList list;
    describeWarmUpFrame(kFrameAspect, list);
    path_.warmUp(*drawing_, list);
}
