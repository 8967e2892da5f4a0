/*
 * Asks the current context, through entry points looked up by name, for the largest picture side
 * it can both draw and read back, and sets the viewport that pictures of other sizes are drawn in.
 */
#include "render/picture_size.h"

#include <algorithm>

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

using GetIntegersFunction = void(APIENTRY*)(GLenum name, GLint* values);
using ViewportFunction = void(APIENTRY*)(GLint x, GLint y, GLsizei width, GLsizei height);

} // namespace

int largestPictureSide(GlProcLoader loader)
{
    const auto getIntegers = reinterpret_cast<GetIntegersFunction>(loader("glGetIntegerv"));
    if (getIntegers == nullptr)
        return 0;
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    getIntegers(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    getIntegers(GL_MAX_VIEWPORT_DIMS, viewport);
    // Limits of zero or below are skipped. The first positive limit seeds side, and later ones can
    // only lower it: with limits 16384, 16384 and 8192, the result is 8192.
    int side = 0;
    for (const GLint limit : {renderbuffer, viewport[0], viewport[1]})
        if (limit > 0)
            side = side == 0 ? limit : std::min(side, static_cast<int>(limit));
    return side;
}

void setPictureViewport(GlProcLoader loader, int width, int height)
{
    const auto viewport = reinterpret_cast<ViewportFunction>(loader("glViewport"));
    if (viewport != nullptr)
        viewport(0, 0, width, height);
}
