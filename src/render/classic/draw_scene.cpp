#include "render/classic/draw_scene.h"

#include <GL/gl.h>

#include "render/classic/camera.h"
#include "render/classic/ducks.h"
#include "render/classic/room.h"
#include "render/classic/shaders.h"
#include "render/classic/taps.h"
#include "render/classic/water.h"

void drawScene(const ShowState& show, float aspect)
{
    const float level = show.timeline.waterLevel;
    const int32_t bath = show.bathVariant;

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setupCamera(show.camera, aspect);

    // The room is unlit and drawn by the fixed pipeline.
    drawFloor();
    drawWalls();

    glEnable(GL_LIGHTING);
    useProgram(texturedProgram);
    drawDuck(show.ducks, show.scene.duckMesh);
    if (bath == 1)
        drawExtraDucks(show.ducks, show.scene.duckMesh);
    unuseProgram();

    useProgram(plainProgram);
    drawBath(show.scene, bath);
    drawFeet(show.scene, bath);
    drawTaps(show.streams, show.scene.tapMesh);
    // The software rasteriser starts on what is queued only at a flush: it draws the
    // opaque scene while this thread works through the water's vertices.
    glFlush();
    // Translucent, so last of all.
    drawWaterSurface(show.water, bath, level);
    unuseProgram();
    glDisable(GL_LIGHTING);
}
