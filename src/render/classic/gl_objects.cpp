#include "render/classic/gl_objects.h"

#include <GL/gl.h>

void bindKeptTexture(GlObjectName& texture, uint32_t generation, void (*fill)(const uint8_t* image),
                     const uint8_t* image)
{
    // A context that initGraphics never saw keeps nothing: the default texture is refilled.
    if (generation == 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        fill(image);
        return;
    }
    if (isMadeNow(texture, generation)) {
        glBindTexture(GL_TEXTURE_2D, texture.name);
        return;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    fill(image);
    markMadeNow(texture, name, generation);
}
