// The ways of drawing the show, in one table. The classic path is the GL 1.x fixed-function
// drawing with two GLSL 1.10 programs, the demo's own; the shader path draws the same picture
// with vertex buffers and GLSL ES 3.00 programs only, for OpenGL ES 3, WebGL 2 and core
// contexts. What is drawn comes from the frame's draw list; a path only carries it out.
#pragma once

#include <cstdint>
#include <string>

#include "render/gl_loader.h"
#include "render/shader_report.h"
#include "show/draw_list.h"
#include "show/frame_step.h"
#include "show/show_state.h"

enum class RenderPath : uint8_t { classic, shader };

struct PathExecutor;

// A path's drawing: everything the path keeps between calls. Each path's own struct extends
// this one with its entry points, programs and GL object names; the path's functions alone
// look inside those. The frame's list and the warm-up frame's show are the same for all.
struct Drawing {
    const PathExecutor* executor = nullptr;
    DrawList list = {};         // rebuilt by every frame
    ShowState warmUpShow = {};  // the warm-up frame's own show, never the demo's
};

// What a path writes: how its kind of context carries out a draw list. The context must be
// current for all but create, destroy and largestPictureSide's lookups.
struct PathExecutor {
    // A drawing with nothing made yet, on the heap (it is large).
    Drawing* (*create)();
    void (*destroy)(Drawing* drawing);
    // False, with a reason, when the context cannot serve the path. Shader logs go to
    // `report` (and standard error) while it runs.
    bool (*init)(Drawing& drawing, GlProcLoader loader, const ShaderReport& report, std::string& error);
    void (*execute)(Drawing& drawing, const DrawList& list);
    // Carries the list out unseen and waits for it, leaving the state the show's frames expect.
    void (*warmUp)(Drawing& drawing, const DrawList& list);
    // The picture just drawn, bottom row first, RGB.
    void (*readPixels)(Drawing& drawing, int width, int height, uint8_t* rgb);
    // The largest width or height the current context can draw and read back; 0 when it does
    // not say.
    int (*largestPictureSide)(GlProcLoader loader);
    // Draws the following frames into width x height from the lower left corner (the paths
    // set 1024 x 768 themselves when they start).
    void (*setViewport)(Drawing& drawing, int width, int height);
};

// What a caller needs to run one path; the context must be of `context`'s kind (the shader
// path runs on either es3 or core33) and current when the functions but create and destroy
// are called.
struct RenderPathFunctions {
    GlContextKind context = GlContextKind::compatibility;
    // Made once by its owner before the first init, handed to every call after, destroyed
    // when the owner is done. Needs no context.
    Drawing* (*create)() = nullptr;
    void (*destroy)(Drawing* drawing) = nullptr;
    bool (*init)(Drawing& drawing, GlProcLoader loader, const ShaderReport& report, std::string& error) = nullptr;
    // Describes the frame of `view` and has the path carry it out.
    void (*draw)(Drawing& drawing, const FrameView& view, float aspect) = nullptr;
    // A frame drawn unseen before the show starts, so the first frame shown costs what any
    // other does.
    void (*warmUp)(Drawing& drawing) = nullptr;
    void (*readPixels)(Drawing& drawing, int width, int height, uint8_t* rgb) = nullptr;
    // Draws the following frames into width x height (the paths start at 1024 x 768).
    void (*setViewport)(Drawing& drawing, int width, int height) = nullptr;
};

// One row a path: its name, the context it asks for, what it writes.
struct RenderPathRow {
    RenderPath path;
    const char* name;
    GlContextKind context;
    const PathExecutor* executor;
};

RenderPathFunctions renderPathFunctions(RenderPath path);

// "classic" or "shader"; false for any other name (or a path this build has not got).
bool renderPathByName(const std::string& name, RenderPath& path);
const char* renderPathName(RenderPath path);

// Pictures at other sizes than the window's (the capture tool's --size and --supersample).
int largestPictureSide(RenderPath path, GlProcLoader loader);
void setPictureViewport(Drawing& drawing, int width, int height);

// The largest side a context with these renderbuffer and viewport limits takes: the smallest
// limit it states (0: none stated).
int pictureSideWithin(int renderbuffer, int viewportWidth, int viewportHeight);
