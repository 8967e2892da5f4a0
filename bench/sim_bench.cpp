// The simulation work of one frame, piece by piece, on the real scene: the timeline with the
// shoreline rebuild, the photons (step, deposit, damping), the scroller with the height
// field save and restore around it, and the water surface's normals.
#include <cstring>

#include <benchmark/benchmark.h>

#include "app/frame_step.h"
#include "app/run_state.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"
#include "water/surface.h"

namespace {

// The scene two seconds into the show (filling, waves spread, text moving), built once.
void settleScene()
{
    static bool settled = false;
    if (settled)
        return;
    settled = true;
    randomSeed = 1;
    buildScene();
    const FrameTarget headless{};
    for (int frame = 0; frame < 200; ++frame)
        frameStep(headless, 10);
}

void BM_TimelineAndShoreline(benchmark::State& state)
{
    settleScene();
    // Filling (the level rises) or draining (drain requests, taps off).
    const auto time = static_cast<uint32_t>(state.range(0));
    const float level = waterLevel;
    const uint8_t taps = tapsRunning;
    for (auto _ : state) {
        showTime = time;
        advanceShow(waterLevel, 10);
        benchmark::DoNotOptimize(CollisionMap);
    }
    waterLevel = level;
    tapsRunning = taps;
    showTime = 2000;
}
BENCHMARK(BM_TimelineAndShoreline)->Arg(2000)->Arg(150000)->ArgName("showTimeMs")->Unit(benchmark::kMicrosecond);

void BM_Photons(benchmark::State& state)
{
    settleScene();
    for (auto _ : state) {
        stepPhotons(10);
        depositPhotons();
        dampHeightField();
        benchmark::DoNotOptimize(HeightField);
    }
    state.SetItemsProcessed(state.iterations() * kPhotonCount);
}
BENCHMARK(BM_Photons)->Unit(benchmark::kMicrosecond);

void BM_Scroller(benchmark::State& state)
{
    settleScene();
    const char* const cursor = scrollCursor;
    const int32_t x = scrollX;
    const int32_t pause = scrollPause;
    const int32_t variant = bathVariant;
    for (auto _ : state) {
        // The same stretch of text every time, as the frame step brackets it.
        scrollCursor = cursor;
        scrollX = x;
        scrollPause = pause;
        copyWords(heightBackup, HeightField, sizeof HeightField);
        updateScroller(10);
        copyWords(HeightField, heightBackup, sizeof HeightField);
        benchmark::DoNotOptimize(HeightField);
    }
    bathVariant = variant;
    showEnded = false;
}
BENCHMARK(BM_Scroller)->Unit(benchmark::kMicrosecond);

void BM_SurfaceNormals(benchmark::State& state)
{
    settleScene();
    for (auto _ : state) {
        computeSurfaceNormals();
        benchmark::DoNotOptimize(SurfaceNormals);
    }
}
BENCHMARK(BM_SurfaceNormals)->Unit(benchmark::kMicrosecond);

} // namespace
