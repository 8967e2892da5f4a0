// One whole drawn frame at 1024 x 768 (simulation, scroll-text stamp, drawing, glFinish)
// on whatever GL the offscreen context gets; on a machine without a GPU that is llvmpipe.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "app/show_start.h"

#include "render/classic/draw_scene.h"
#include "app/frame_step.h"
#include "render/classic/graphics.h"
#include "platform/offscreen_gl.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "util/numeric.h"
#include "util/process_tuning.h"

namespace {

// The show this program measures, in static storage.
ShowState show;

bool openScene()
{
    static OffscreenGl& gl = *new OffscreenGl;  // kept open for the whole run
    static bool ready = false;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // As the demo does at start; the driver is loaded only by the context below.
        tuneProcessForRendering();
        std::string error;
        if (!gl.open(kFrameWidth, kFrameHeight, error) || !initGraphics(&OffscreenGl::procAddress, error)) {
            std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
            return false;
        }
        std::fprintf(stderr, "frame_bench: GL renderer %s\n",
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        startShow(show, 1);
        ready = true;
    }
    return ready;
}

void drawFinished(const ShowState& drawn, void*)
{
    drawScene(drawn, kFrameAspect);
    glFinish();
}

void BM_DrawnFrame(benchmark::State& state)
{
    if (!openScene()) {
        state.SkipWithError("no GL context");
        return;
    }
    const auto variant = static_cast<int32_t>(state.range(0));
    FrameTarget target;
    target.draw = drawFinished;
    for (auto _ : state) {
        // The scroll text's bath codes would otherwise pick the bath.
        show.scroller.bathVariant = variant;
        frameStep(show, target, 10);
    }
    show.scroller.bathVariant = 0;
}
BENCHMARK(BM_DrawnFrame)->Arg(0)->Arg(1)->ArgName("bath")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
