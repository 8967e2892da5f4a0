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
#include "scene/scene.h"
#include "show/frame_step.h"

using Pixels = std::vector<uint8_t>;
using OwnedDrawing = std::unique_ptr<Drawing, void (*)(Drawing*)>;

class PathContext {
public:
    // Opens the context (`kind`, or the kind the path's row says it is tested on) and sets the
    // path up in it with the scene's meshes;
    // ready() says whether both worked, error() why not.
    explicit PathContext(RenderPath path, const ShaderReport& report = ShaderReport{});
    PathContext(RenderPath path, GlContextKind kind, const ShaderReport& report = ShaderReport{},
                int width = kFrameWidth, int height = kFrameHeight);
    PathContext(const PathContext&) = delete;
    PathContext& operator=(const PathContext&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    const PathExecutor& executor() const { return path_; }
    Drawing& drawing() { return *drawing_; }
    OffscreenGl& gl() { return gl_; }
    // Another drawing of this path set up in the current context, as this one was.
    bool init(Drawing& drawing, std::string& error) const;

    // The frame of `view` described and carried out (execute), or that and read back whole
    // (draw: bottom row first, RGB); the warm-up frame described and drawn unseen.
    void execute(const FrameView& view, float aspect = kFrameAspect);
    Pixels draw(const FrameView& view);
    Pixels read();
    void warmUp();

private:
    const PathExecutor& path_;
    SceneState meshes_;
    OffscreenGl gl_;  // closed after the drawing is gone
    OwnedDrawing drawing_;
    std::string error_;
    bool ready_ = false;
    int width_;
    int height_;
};
