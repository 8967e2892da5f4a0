// The two ways of drawing the show. The classic path is the GL 1.x fixed-function drawing
// with two GLSL 1.10 programs, the demo's own; the shader path draws the same picture with
// vertex buffers and GLSL ES 3.00 programs only, for OpenGL ES 3, WebGL 2 and core contexts.
#pragma once

#include <cstdint>
#include <string>

#include "render/gl_loader.h"
#include "render/shader_report.h"
#include "show/frame_step.h"

enum class RenderPath : uint8_t { classic, shader };

// A path's drawing: everything the path keeps between calls (its entry points, programs and
// GL object names, its scratch, its warm-up frame's show). Each path's own struct extends
// this one; the path's functions alone look inside.
struct Drawing {};

// What a caller needs to run one path; the context must be of `context`'s kind (the shader
// path runs on either es3 or core33) and current when the functions but create and destroy
// are called.
struct RenderPathFunctions {
    GlContextKind context = GlContextKind::compatibility;
    // A drawing with nothing made yet, on the heap (it is large): made once by its owner
    // before the first init, handed to every call after, destroyed when the owner is done.
    // Needs no context.
    Drawing* (*create)() = nullptr;
    void (*destroy)(Drawing* drawing) = nullptr;
    // False, with a reason, when the context cannot serve the path. Shader logs go to
    // `report` (and standard error) while it runs.
    bool (*init)(Drawing& drawing, GlProcLoader loader, const ShaderReport& report, std::string& error) = nullptr;
    void (*draw)(Drawing& drawing, const FrameView& view, float aspect) = nullptr;
    // A frame drawn unseen before the show starts, so the first frame shown costs what any
    // other does; leaves the state the show's frames expect.
    void (*warmUp)(Drawing& drawing) = nullptr;
    // The picture just drawn, bottom row first, RGB.
    void (*readPixels)(Drawing& drawing, int width, int height, uint8_t* rgb) = nullptr;
};

RenderPathFunctions renderPathFunctions(RenderPath path);

// "classic" or "shader"; false for any other name.
bool renderPathByName(const std::string& name, RenderPath& path);
const char* renderPathName(RenderPath path);
