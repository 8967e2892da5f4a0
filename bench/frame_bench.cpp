// One whole drawn frame at 1024 x 768 (simulation, scroll-text stamp, drawing, finish) on
// whatever GL the offscreen context gets (on a machine without a GPU that is llvmpipe), by
// each drawing path: the classic one on its compatibility context, the shader one on
// OpenGL ES 3.0. Each path gets a context of its own, made when its first case runs; the
// sizes' cases (1024 x 768 against 1920 x 1080, the view at the picture's shape, as
// --fullscreen draws on a 1080p screen) one of each size.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "render/frame_size.h"
#include "scene/scene.h"
#include "show/describe_frame.h"
#include "show/frame_step.h"
#include "show/show_start.h"
#include "common/offscreen_gl.h"
#include "render/render_path.h"
#include "util/process_tuning.h"

namespace {

// The show this program measures, and the scratch its frames use, in static storage.
ShowState show;
FrameScratch scratch;

// The path whose context is current and its drawing.
struct OpenPath {
    const PathExecutor* executor = nullptr;
    Drawing* drawing = nullptr;
    DrawList list = {};
};
OpenPath opened;

// The context and the drawing are remade when another path's or size's case runs.
bool openPath(RenderPath path, int width = kFrameWidth, int height = kFrameHeight)
{
    static OffscreenGl& gl = *new OffscreenGl;
    static bool ready = false;
    static RenderPath current = RenderPath::classic;
    static int currentWidth = 0;
    static int currentHeight = 0;
    static bool tuned = false;
    if (ready && current == path && currentWidth == width && currentHeight == height)
        return true;
    if (!tuned) {
        // As the demo does at start; the driver is loaded only by the context below.
        tuneProcessForRendering();
        tuned = true;
    }
    ready = false;
    current = path;
    currentWidth = width;
    currentHeight = height;
    gl.close();
    if (opened.drawing != nullptr)
        opened.executor->destroy(opened.drawing);
    const RenderPathRow& row = renderPathRow(path);
    opened.executor = row.executor;
    opened.drawing = opened.executor->create();
    SceneState meshes;
    buildScene(meshes);
    std::string error;
    if (!gl.open(width, height, error, row.testedOn) ||
        !opened.executor->init(*opened.drawing, meshes, &OffscreenGl::procAddress, ShaderReport{}, error)) {
        std::fprintf(stderr, "frame_bench: %s path: %s\n", renderPathName(path), error.c_str());
        return false;
    }
    opened.executor->setViewport(*opened.drawing, width, height);
    startShow(show, 1);
    ready = true;
    return true;
}

RenderPath pathOf(int64_t arg)
{
    return arg == 0 ? RenderPath::classic : RenderPath::shader;
}

void drawFinished(OpenPath& path, const FrameView& view, float aspect = kFrameAspect)
{
    describeFrame(view, aspect, path.list);
    path.executor->execute(*path.drawing, path.list);
    // Reading one pixel waits for the whole picture on either path.
    uint8_t pixel[3];
    path.executor->readPixels(*path.drawing, 1, 1, pixel);
    benchmark::DoNotOptimize(pixel);
}

void BM_DrawnFrame(benchmark::State& state)
{
    const RenderPath path = pathOf(state.range(0));
    if (!openPath(path)) {
        state.SkipWithError("no GL context for this path");
        return;
    }
    const auto variant = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        // The scroll text's bath codes would otherwise pick the bath.
        show.bathVariant = variant;
        const FrameResult frame = frameStep(show, scratch, 10);
        if (!frame.ended)
            drawFinished(opened, frame.view);
    }
    show.bathVariant = 0;
}
BENCHMARK(BM_DrawnFrame)
    ->ArgNames({"shader", "bath"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The picture's height: 768 (1024 x 768) or 1080 (1920 x 1080).
void BM_DrawnFrameAtSize(benchmark::State& state)
{
    const RenderPath path = pathOf(state.range(0));
    const bool large = state.range(1) == 1080;
    const int width = large ? 1920 : kFrameWidth;
    const int height = large ? 1080 : kFrameHeight;
    if (!openPath(path, width, height)) {
        state.SkipWithError("no GL context for this path");
        return;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (auto _ : state) {
        show.bathVariant = 0;
        const FrameResult frame = frameStep(show, scratch, 10);
        if (!frame.ended)
            drawFinished(opened, frame.view, aspect);
    }
}
BENCHMARK(BM_DrawnFrameAtSize)
    ->ArgNames({"shader", "height"})
    ->ArgsProduct({{0, 1}, {768, 1080}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
