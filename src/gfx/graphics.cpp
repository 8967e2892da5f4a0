#include "gfx/graphics.h"

#include <GL/gl.h>

bool initGraphics(GlProcLoader loader, std::string& error)
{
    // Placeholder until the shader set-up lands: viewport and depth only.
    (void)loader;
    (void)error;
    glViewport(0, 0, 1024, 768);
    glEnable(GL_DEPTH_TEST);
    return true;
}
