// The demo: asks for full screen or a window, then runs the show until Esc, F2, a click,
// closing the window or the scroll text's end.
#include "app/frame_step.h"
#include "app/shell.h"
#include "gfx/graphics.h"
#include "gfx/shaders.h"
#include "platform/sdl_platform.h"
#include "scene/scene.h"
#include "util/process_tuning.h"

int main()
{
    tuneProcessForRendering();
    const std::unique_ptr<Platform> platform = createSdlPlatform();
    shaderErrorReporter = showShaderErrorBox;
    ShellWork work;
    work.buildScene = buildScene;
    work.initGraphics = initGraphics;
    work.frameStep = frameStep;
    return startUp(*platform, work);
}
