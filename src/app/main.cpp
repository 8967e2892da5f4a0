// The demo: asks for full screen or a window (unless the command line chose), then runs the
// show until Esc, F2, a click, closing the window or the scroll text's end.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/command_line.h"
#include "app/shell.h"
#include "platform/platform_backend.h"
#include "render/render_path.h"
#include "util/process_tuning.h"

namespace {

// The classic drawing, unless KABRINO_RENDERER names the other one (for trying the shader
// path in the live program; the demo's options choose only how it is shown).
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
    DisplayChoice display;
    if (const int exitCode = answerCommandLine(argc, argv, display); exitCode >= 0)
        return exitCode;
    tuneProcessForRendering();
    const std::unique_ptr<Platform> platform = createPlatform();
    // Made before the first window: a show too large for a stack, and never made again.
    const std::unique_ptr<ShowRun> run = std::make_unique<ShowRun>();
    ShellWork work;
    work.run = run.get();
    const RenderPathRow& path = renderPathRow(chosenRenderPath());
    work.context = path.context;
    work.path = path.executor;
    work.display = display;
    return startUp(*platform, work);
}
