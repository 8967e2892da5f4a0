#include "render/classic/warm_up.h"

#include <GL/gl.h>

#include "render/classic/draw_scene.h"
#include "render/classic/shaders.h"
#include "render/frame_size.h"
#include "show/frame_step.h"

namespace {

constexpr GLenum kMatrixStacks[] = {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW};

}  // namespace

void drawWarmUpFrame(ClassicDrawing& drawing)
{
    // A show of its own: the demo's show is being started on the main thread meanwhile.
    ShowState& warmUpShow = drawing.warmUpShow;
    buildScene(warmUpShow.scene);
    aimCamera(warmUpShow.camera, warmUpShow.timeline.waterLevel);

    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (const GLenum stack : kMatrixStacks) {
        glMatrixMode(stack);
        glPushMatrix();
    }

    drawScene(drawing, viewOfShow(warmUpShow, warmUpShow.water.HeightField), kFrameAspect);
    glFinish();

    for (const GLenum stack : kMatrixStacks) {
        glMatrixMode(stack);
        glPopMatrix();
    }
    glPopClientAttrib();
    glPopAttrib();  // the matrix mode with it
    drawing.shaderEntryPoints.useProgram(static_cast<GLuint>(program));
}
