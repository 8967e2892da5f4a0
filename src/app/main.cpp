// The demo: asks for full screen or a window, then runs the show until Esc, F2, a click,
// closing the window or the scroll text's end.
#include <cstdio>
#include <cstdlib>

#include "app/frame_step.h"
#include "app/shell.h"
#include "app/show_start.h"
#include "platform/platform_backend.h"
#include "render/render_path.h"
#include "util/process_tuning.h"

namespace {

// The demo's one show, for the whole run.
ShowState demoShow;

void startDemoShow(uint32_t seed)
{
    startShow(demoShow, seed);
}

bool stepDemoShow(const FrameTarget& target, int32_t dtMs)
{
    return frameStep(demoShow, target, dtMs);
}

// The classic drawing, unless KABRINO_RENDERER names the other one (for trying the shader
// path in the live program; the demo itself takes no options).
RenderPath chosenRenderPath()
{
    RenderPath path = RenderPath::classic;
    const char* name = std::getenv("KABRINO_RENDERER");
    if (name != nullptr && name[0] != '\0' && !renderPathByName(name, path))
        std::fprintf(stderr, "kabrino: KABRINO_RENDERER=%s is not a drawing (classic or shader); drawing classic\n",
                     name);
    return path;
}

}  // namespace

int main()
{
    tuneProcessForRendering();
    const std::unique_ptr<Platform> platform = createPlatform();
    const RenderPathFunctions drawing = renderPathFunctions(chosenRenderPath());
    ShellWork work;
    work.startShow = startDemoShow;
    work.glContext = drawing.context;
    work.createDrawing = drawing.create;
    work.destroyDrawing = drawing.destroy;
    work.initGraphics = drawing.init;
    work.draw = drawing.draw;
    work.frameStep = stepDemoShow;
    work.warmUp = drawing.warmUp;
    return startUp(*platform, work);
}
