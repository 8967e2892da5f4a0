// The demo: asks for full screen or a window, then runs the show until Esc, F2, a click,
// closing the window or the scroll text's end.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/command_line.h"
#include "app/frame_step.h"
#include "app/shell.h"
#include "app/show_start.h"
#include "platform/platform_backend.h"
#include "render/render_path.h"
#include "util/process_tuning.h"

namespace {

// The demo's one show for the whole run, and what its frames work in.
struct DemoShow {
    ShowState show;
    FrameScratch scratch;
};

void startDemoShow(void* user, uint32_t seed, MediaCommandHandler media)
{
    startShow(static_cast<DemoShow*>(user)->show, seed, media);
}

bool stepDemoShow(void* user, const FrameTarget& target, int32_t dtMs)
{
    auto* demo = static_cast<DemoShow*>(user);
    return frameStep(demo->show, demo->scratch, target, dtMs);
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

int main(int argc, char** argv)
{
    if (const int exitCode = answerCommandLine(argc, argv); exitCode >= 0)
        return exitCode;
    tuneProcessForRendering();
    const std::unique_ptr<Platform> platform = createPlatform();
    const RenderPathFunctions drawing = renderPathFunctions(chosenRenderPath());
    // Made before the first window: a show too large for a stack, and never made again.
    const std::unique_ptr<DemoShow> demo = std::make_unique<DemoShow>();
    ShellWork work;
    work.user = demo.get();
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
