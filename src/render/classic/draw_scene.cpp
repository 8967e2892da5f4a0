#include "render/classic/draw_scene.h"

#include <GL/gl.h>

#include "render/classic/camera.h"
#include "render/classic/ducks.h"
#include "render/classic/room.h"
#include "render/classic/shaders.h"
#include "render/classic/taps.h"
#include "render/classic/water.h"

void drawScene(ClassicDrawing& drawing, const FrameView& view, float aspect)
{
    const ShaderEntryPoints& gl = drawing.shaderEntryPoints;
    const float level = view.waterLevel;
    const int32_t bath = view.bathVariant;
    const SceneState& scene = *view.scene;

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setupCamera(view.camera, aspect);

    // The room is unlit and drawn by the fixed pipeline.
    drawFloor(drawing);
    drawWalls(drawing);

    glEnable(GL_LIGHTING);
    useProgram(gl, drawing.texturedProgram);
    drawDuck(drawing, *view.ducks, scene.duckMesh);
    if (bath == 1)
        drawExtraDucks(drawing, *view.ducks, scene.duckMesh);
    unuseProgram(gl);

    useProgram(gl, drawing.plainProgram);
    drawBath(drawing, scene, bath);
    drawFeet(drawing, scene, bath);
    drawTaps(drawing, *view.streams, scene.tapMesh);
    // The software rasteriser starts on what is queued only at a flush: it draws the
    // opaque scene while this thread works through the water's vertices.
    glFlush();
    // Translucent, so last of all.
    drawWaterSurface(drawing, view.heights, view.collisionMap, bath, level);
    unuseProgram(gl);
    glDisable(GL_LIGHTING);
}
