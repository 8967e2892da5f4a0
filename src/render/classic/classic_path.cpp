#include "render/classic/classic_path.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "render/classic/classic_drawing.h"
#include "render/classic/graphics.h"
#include "render/classic/read_back.h"
#include "render/classic/replay.h"

namespace {

ClassicDrawing& classic(Drawing& drawing)
{
    return static_cast<ClassicDrawing&>(drawing);
}

Drawing* create()
{
    return new ClassicDrawing();
}

void destroy(Drawing* drawing)
{
    delete static_cast<ClassicDrawing*>(drawing);
}

bool init(Drawing& drawing, const SceneState& meshes, GlProcLoader loader, const ShaderReport& report,
          std::string& error)
{
    return initGraphics(classic(drawing), meshes, loader, report, error);
}

void execute(Drawing& drawing, const DrawList& list)
{
    replayDrawList(classic(drawing), list);
}

constexpr GLenum kMatrixStacks[] = {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW};

// Every bit of GL state, the matrices and the current program are left as they were found;
// the next frame's clear wipes the picture.
void warmUp(Drawing& drawing, const DrawList& list)
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (const GLenum stack : kMatrixStacks) {
        glMatrixMode(stack);
        glPushMatrix();
    }

    replayDrawList(classic(drawing), list);
    glFinish();

    for (const GLenum stack : kMatrixStacks) {
        glMatrixMode(stack);
        glPopMatrix();
    }
    glPopClientAttrib();
    glPopAttrib();  // the matrix mode with it
    classic(drawing).shaderEntryPoints.useProgram(static_cast<GLuint>(program));
}

// The picture goes straight from the back buffer to the caller's rows.
void readPixels(Drawing&, int width, int height, uint8_t* rgb)
{
    readClassicPixels(width, height, rgb);
}

int largestPictureSide(GlProcLoader)
{
    GLint limits[3] = {0, 0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits[0]);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, &limits[1]);
    return pictureSideWithin(limits[0], limits[1], limits[2]);
}

void setViewport(Drawing&, int width, int height)
{
    glViewport(0, 0, width, height);
}

}  // namespace

const PathExecutor kClassicExecutor = {create, destroy, init, execute, warmUp, readPixels, largestPictureSide,
                                       setViewport};
