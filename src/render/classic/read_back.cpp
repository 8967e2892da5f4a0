#include "render/classic/read_back.h"

#include <GL/gl.h>

void readClassicPixels(int width, int height, uint8_t* rgb)
{
    // The back buffer holds this frame's picture until the swap.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}
