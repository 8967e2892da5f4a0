// What the GL tests of either drawing path start from: a fresh offscreen context of the kind
// the path is tested on, the path's drawing set up in it, and the picture read back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/offscreen_gl.h"
#include "render/frame_size.h"
#include "render/render_path.h"

using Pixels = std::vector<uint8_t>;
using OwnedDrawing = std::unique_ptr<Drawing, void (*)(Drawing*)>;

// The context kind a path is tested on: the shader path where a browser runs it, on OpenGL
// ES 3.0; the classic path on its own.
GlContextKind testedContextKind(RenderPath path);

class PathContext {
public:
    // Opens the context (`kind`, or the path's tested kind) and sets the path up in it;
    // ready() says whether both worked, error() why not.
    explicit PathContext(RenderPath path, const ShaderReport& report = ShaderReport{});
    PathContext(RenderPath path, GlContextKind kind, const ShaderReport& report = ShaderReport{},
                int width = kFrameWidth, int height = kFrameHeight);
    PathContext(const PathContext&) = delete;
    PathContext& operator=(const PathContext&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    const RenderPathFunctions& path() const { return path_; }
    Drawing& drawing() { return *drawing_; }
    OffscreenGl& gl() { return gl_; }

    // A frame of `view` drawn and read back whole (bottom row first, RGB).
    Pixels draw(const FrameView& view);
    Pixels read();

private:
    RenderPathFunctions path_;
    OffscreenGl gl_;  // closed after the drawing is gone
    OwnedDrawing drawing_;
    std::string error_;
    bool ready_ = false;
    int width_;
    int height_;
};
