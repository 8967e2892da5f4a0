#include "path_context.h"

GlContextKind testedContextKind(RenderPath path)
{
    return path == RenderPath::shader ? GlContextKind::es3 : renderPathFunctions(path).context;
}

PathContext::PathContext(RenderPath path, const ShaderReport& report)
    : PathContext(path, testedContextKind(path), report)
{
}

PathContext::PathContext(RenderPath path, GlContextKind kind, const ShaderReport& report, int width, int height)
    : path_(renderPathFunctions(path)), drawing_(path_.create(), path_.destroy), width_(width), height_(height)
{
    ready_ = gl_.open(width, height, error_, kind) &&
             path_.init(*drawing_, &OffscreenGl::procAddress, report, error_);
}

Pixels PathContext::draw(const FrameView& view)
{
    path_.draw(*drawing_, view, kFrameAspect);
    return read();
}

Pixels PathContext::read()
{
    Pixels picture(static_cast<size_t>(width_) * height_ * 3);
    path_.readPixels(*drawing_, width_, height_, picture.data());
    return picture;
}
