#include "capture_drawing.h"

#include "common/offscreen_gl.h"
#include "render/render_path.h"
#include "common/png_file.h"
#include "scene/scene.h"
#include "show/describe_frame.h"

namespace {

// One context for the whole process: the GL state the drawing sets up belongs to it.
// Never closed: unloading the GL driver at exit would hide its own allocations' origins.
OffscreenGl& captureContext()
{
    static OffscreenGl& context = *new OffscreenGl;
    return context;
}
// The path's drawing, set up in that context once per process; kept like the context.
Drawing* captureDrawing = nullptr;
// The path the context was opened for.
RenderPath capturePath = RenderPath::classic;
// The frame being drawn.
DrawList captureList;

const PathExecutor& executorOf(RenderPath path)
{
    return *renderPathRow(path).executor;
}

} // namespace

bool captureCanDraw()
{
    return true;
}

bool openCaptureContext(int width, int height, RenderPath path, std::string& error)
{
    OffscreenGl& context = captureContext();
    if (context.isOpen())
        return true;
    capturePath = path;
    std::string reason;
    if (!context.open(width, height, reason, renderPathRow(path).testedOn)) {
        error = "no offscreen OpenGL context: " + reason;
        return false;
    }
    return true;
}

bool prepareCaptureGraphics(RenderPath path, std::string& error)
{
    if (captureDrawing != nullptr)
        return true;
    const PathExecutor& drawing = executorOf(path);
    Drawing* made = drawing.create();
    SceneState meshes;
    buildScene(meshes);
    std::string reason;
    if (!drawing.init(*made, meshes, OffscreenGl::procAddress, ShaderReport{}, reason)) {
        drawing.destroy(made);
        error = "graphics set-up failed: " + reason;
        return false;
    }
    captureDrawing = made;
    return true;
}

int largestCaptureSide()
{
    return executorOf(capturePath).largestPictureSide(OffscreenGl::procAddress);
}

void setCaptureViewport(int width, int height)
{
    executorOf(capturePath).setViewport(*captureDrawing, width, height);
}

void drawCaptureFrame(RenderPath path, const FrameView& view, float aspect)
{
    describeFrame(view, aspect, captureList);
    executorOf(path).execute(*captureDrawing, captureList);
}

void presentCaptureFrame(RenderPath path, int width, int height, uint8_t* pixels)
{
    if (pixels != nullptr)
        executorOf(path).readPixels(*captureDrawing, width, height, pixels);
    captureContext().swapBuffers();
}

bool writeCapturePicture(const std::string& path, int width, int height, const uint8_t* pixels,
                         std::string& error)
{
    return writePng(path, width, height, 3, pixels, true, error);
}
