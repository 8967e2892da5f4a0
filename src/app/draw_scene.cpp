#include "app/draw_scene.h"

#include <GL/gl.h>

void drawScene()
{
    // Placeholder until the scene lands: a white frame.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
