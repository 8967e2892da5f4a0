/*
 * Where this build cannot draw, the functions that can fail return false with one shared reason
 * pointing to --dump-state. The viewport, draw and present calls do nothing, and the largest side
 * is 0.
 */
#include "capture_drawing.h"

namespace {

const char* const kNoDrawing = "this build writes state snapshots only (--dump-state)";

} // namespace

bool captureCanDraw()
{
    return false;
}

bool openCaptureContext(int, int, RenderPath, std::string& error)
{
    error = kNoDrawing;
    return false;
}

bool prepareCaptureGraphics(RenderPath, std::string& error)
{
    error = kNoDrawing;
    return false;
}

int largestCaptureSide()
{
    return 0;
}

void setCaptureViewport(int, int)
{
}

void drawCaptureFrame(RenderPath, const FrameView&, float)
{
}

void presentCaptureFrame(RenderPath, int, int, uint8_t*)
{
}

bool writeCapturePicture(const std::string&, int, int, const uint8_t*, std::string& error)
{
    error = kNoDrawing;
    return false;
}
