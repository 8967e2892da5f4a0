// The ways of drawing the show, in one table. The classic path is the GL 1.x fixed-function
// drawing with two GLSL 1.10 programs, the demo's own; the shader path draws the same picture
// with vertex buffers and GLSL ES 3.00 programs only, for OpenGL ES 3, WebGL 2 and core
// contexts; the do-nothing path draws nothing (the shell's tests). What is drawn comes from
// the frame's draw list; a path only carries it out.
#pragma once

#include <cstdint>
#include <string>

#include "render/gl_loader.h"
#include "render/path_executor.h"

enum class RenderPath : uint8_t { classic, shader, none };

constexpr int kRenderPathCount = 3;

// One row a path, on every build.
struct RenderPathRow {
    RenderPath path;
    const char* name;
    bool supported;           // this build has the path (the browser has no GL 1.x)
    bool offered;             // chosen by name (the do-nothing path is for tests only)
    GlContextKind context;    // what the demo asks the platform for
    GlContextKind testedOn;   // what the tests and the capture tool open for it
    const PathExecutor* executor;  // the do-nothing one where the path is not supported
};

const RenderPathRow& renderPathRow(RenderPath path);

// A path offered and supported here by that name ("classic", "shader"); false for any other.
bool renderPathByName(const std::string& name, RenderPath& path);
const char* renderPathName(RenderPath path);
