// The demo: asks for full screen or a window, then runs the show until Esc, F2, a click,
// closing the window or the scroll text's end.
#include "app/frame_step.h"
#include "app/shell.h"
#include "app/show_state.h"
#include "app/warm_up.h"
#include "gfx/graphics.h"
#include "platform/platform_backend.h"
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

}  // namespace

int main()
{
    tuneProcessForRendering();
    const std::unique_ptr<Platform> platform = createPlatform();
    ShellWork work;
    work.startShow = startDemoShow;
    work.initGraphics = initGraphics;
    work.frameStep = stepDemoShow;
    work.warmUp = drawWarmUpFrame;
    return startUp(*platform, work);
}
