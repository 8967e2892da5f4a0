// What a drawing path writes: how its kind of context carries out a draw list. Both paths
// include this header and lower layers only; the table of paths (render_path.h) names them.
#pragma once

#include <cstdint>
#include <string>

#include "render/gl_loader.h"
#include "render/shader_report.h"
#include "scene/scene.h"
#include "show/draw_list.h"

// A path's drawing: everything the path keeps between calls. Each path's own struct extends
// this one with its entry points, programs, GL object names and the scene's meshes; the path's
// functions alone look inside it.
struct Drawing {};

// The context must be current for all but create, destroy and largestPictureSide's lookups.
struct PathExecutor {
    // A drawing with nothing made yet, on the heap (it is large).
    Drawing* (*create)();
    void (*destroy)(Drawing* drawing);
    // False, with a reason, when the context cannot serve the path. `meshes` are the scene's
    // meshes, handed over once: every item of a list names its geometry by shape and variant
    // among them. Shader logs go to `report` (and standard error) while it runs.
    bool (*init)(Drawing& drawing, const SceneState& meshes, GlProcLoader loader, const ShaderReport& report,
                 std::string& error);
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

// The largest side a context with these renderbuffer and viewport limits takes: the smallest
// limit it states (0: none stated).
int pictureSideWithin(int renderbuffer, int viewportWidth, int viewportHeight);
