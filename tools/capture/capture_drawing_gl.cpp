#include "capture_drawing.h"

#include <GL/gl.h>

#include "app/draw_scene.h"
#include "gfx/graphics.h"
#include "platform/offscreen_gl.h"
#include "util/png_file.h"

namespace {

// One context for the whole process: the GL state set up by initGraphics belongs to it.
// Never closed: unloading the GL driver at exit would hide its own allocations' origins.
OffscreenGl& captureContext()
{
    static OffscreenGl& context = *new OffscreenGl;
    return context;
}
bool graphicsReady = false;

} // namespace

bool captureCanDraw()
{
    return true;
}

bool openCaptureContext(int width, int height, std::string& error)
{
    OffscreenGl& context = captureContext();
    if (context.isOpen())
        return true;
    std::string reason;
    if (!context.open(width, height, reason)) {
        error = "no offscreen OpenGL context: " + reason;
        return false;
    }
    return true;
}

bool prepareCaptureGraphics(std::string& error)
{
    if (graphicsReady)
        return true;
    std::string reason;
    if (!initGraphics(OffscreenGl::procAddress, reason)) {
        error = "graphics set-up failed: " + reason;
        return false;
    }
    graphicsReady = true;
    return true;
}

void drawCaptureFrame(const ShowState& show, float aspect)
{
    drawScene(show, aspect);
}

void presentCaptureFrame(int width, int height, uint8_t* pixels)
{
    if (pixels != nullptr) {
        // The back buffer holds this frame's picture until the swap.
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    }
    captureContext().swapBuffers();
}

bool writeCapturePicture(const std::string& path, int width, int height, const uint8_t* pixels,
                         std::string& error)
{
    return writePng(path, width, height, 3, pixels, true, error);
}
