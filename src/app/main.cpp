// The demo: asks for full screen or a window, then runs the show until Esc, F2, a click,
// closing the window or the scroll text's end.
#include "app/frame_step.h"
#include "app/shell.h"
#include "gfx/graphics.h"
#include "platform/platform_backend.h"
#include "scene/scene.h"

int main()
{
    const std::unique_ptr<Platform> platform = createPlatform();
    ShellWork work;
    work.buildScene = buildScene;
    work.initGraphics = initGraphics;
    work.frameStep = frameStep;
    return startUp(*platform, work);
}
