#include "render/classic/gl_objects.h"

#include <GL/gl.h>

uint32_t glObjectGeneration = 0;

void bindKeptTexture(GlObjectName& texture, void (*fill)())
{
    // A context that initGraphics never saw keeps nothing: the default texture is refilled.
    if (glObjectGeneration == 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        fill();
        return;
    }
    if (isMadeNow(texture)) {
        glBindTexture(GL_TEXTURE_2D, texture.name);
        return;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    fill();
    markMadeNow(texture, name);
}
