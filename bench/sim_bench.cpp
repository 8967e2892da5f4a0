// The simulation work of one frame on the real show, piece by piece (the timeline with the
// shoreline rebuild, the photons' step, deposit and damping, the scroller with the height
// field save and restore around it, the water surface's normals) and whole (the frame step
// without drawing).
#include <cstring>

#include <benchmark/benchmark.h>

#include "show/show_start.h"

#include "show/frame_step.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"
#include "water/shoreline.h"
#include "water/surface.h"

namespace {

// The show this program measures, and the scratch its frames use, in static storage.
ShowState show;
FrameScratch scratch;

// The scene two seconds into the show (filling, waves spread, text moving), built once.
void settleScene()
{
    static bool settled = false;
    if (settled)
        return;
    settled = true;
    startShow(show, 1);
    for (int frame = 0; frame < 200; ++frame)
        frameStep(show, scratch, 10);
}

void BM_TimelineAndShoreline(benchmark::State& state)
{
    settleScene();
    // Filling (the level rises) or draining (drain requests, taps off).
    const auto time = static_cast<uint32_t>(state.range(0));
    const float level = show.timeline.waterLevel;
    const uint8_t taps = show.timeline.tapsRunning;
    for (auto _ : state) {
        show.timeline.showTime = time;
        const float before = show.timeline.waterLevel;
        advanceShow(show.timeline, 10);
        rebuildCollisionMap(show.water, scratch.water, show.scene.bathMesh[show.bathVariant], before);
        benchmark::DoNotOptimize(show.water.CollisionMap);
    }
    show.timeline.waterLevel = level;
    show.timeline.tapsRunning = taps;
    show.timeline.showTime = 2000;
}
BENCHMARK(BM_TimelineAndShoreline)->Arg(2000)->Arg(150000)->ArgName("showTimeMs")->Unit(benchmark::kMicrosecond);

void BM_Photons(benchmark::State& state)
{
    settleScene();
    for (auto _ : state) {
        stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
        depositPhotons(show.water, scratch.water);
        dampHeightField(show.water);
        benchmark::DoNotOptimize(show.water.HeightField);
    }
    state.SetItemsProcessed(state.iterations() * kPhotonCount);
}
BENCHMARK(BM_Photons)->Unit(benchmark::kMicrosecond);

void BM_Scroller(benchmark::State& state)
{
    settleScene();
    const ScrollerState start = show.scroller;
    for (auto _ : state) {
        // The same stretch of text every time, pressed into a copy as the frame step does.
        show.scroller = start;
        copyWords(scratch.drawnHeights, show.water.HeightField, sizeof show.water.HeightField);
        benchmark::DoNotOptimize(updateScroller(show.scroller, scratch.drawnHeights, 10));
        benchmark::DoNotOptimize(scratch.drawnHeights);
    }
    show.scroller = start;
}
BENCHMARK(BM_Scroller)->Unit(benchmark::kMicrosecond);

void BM_SurfaceNormals(benchmark::State& state)
{
    settleScene();
    static float normals[kGridCells][3];
    for (auto _ : state) {
        computeSurfaceNormals(show.water.HeightField, normals);
        benchmark::DoNotOptimize(normals);
    }
}
BENCHMARK(BM_SurfaceNormals)->Unit(benchmark::kMicrosecond);

// The whole simulation of one frame, the demo's frame step without the drawing: the show
// runs on from two seconds in, so the work is the real show's (ducks and streams included).
void BM_FrameStep(benchmark::State& state)
{
    settleScene();
    static ShowState start;
    start = show;
    int frames = 0;
    for (auto _ : state) {
        frameStep(show, scratch, 10);
        // A long run starts the same stretch of the show again rather than reach its end.
        if (++frames == 6000) {
            state.PauseTiming();
            show = start;
            frames = 0;
            state.ResumeTiming();
        }
    }
    show = start;
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

} // namespace
