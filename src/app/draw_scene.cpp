#include "app/draw_scene.h"

#include <GL/gl.h>

#include "gfx/shaders.h"
#include "scene/camera.h"
#include "scene/ducks.h"
#include "scene/room.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "water/surface.h"

void drawScene()
{
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setupCamera();

    // The room is unlit and drawn by the fixed pipeline.
    drawFloor();
    drawWalls();

    glEnable(GL_LIGHTING);
    useProgram(texturedProgram);
    drawDuck(waterLevel);
    if (bathVariant == 1)
        drawExtraDucks(waterLevel);
    unuseProgram();

    useProgram(plainProgram);
    drawBath();
    drawFeet();
    drawTaps();
    // Translucent, so last of all.
    drawWaterSurface(waterLevel);
    unuseProgram();
    glDisable(GL_LIGHTING);

    // Seen from the next frame on.
    swingCamera();
}
