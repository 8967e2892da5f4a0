// One frame of photon work (step, deposit, damping) for all 10,000 photons at 10 ms frames
// (and at 25 ms, where every move takes one or two unit steps),
// inside a closed rectangular shore like the bath's.
#include <benchmark/benchmark.h>

#include "show/frame_step.h"
#include "show/show_start.h"

#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"

namespace {

// The show this program measures, and the scratch its frames use, in static storage.
ShowState show;
FrameScratch scratch;

void closeRectangularShore()
{
    show.water = WaterState{};
    auto solid = [](int c, int r, float nx, float nz) {
        show.water.CollisionMap[gridIndex(c, r)] = 1;
        show.water.WallNormals[gridIndex(c, r) * 2] = nx;
        show.water.WallNormals[gridIndex(c, r) * 2 + 1] = nz;
    };
    // Everything outside columns 10..278 and rows 9..122 is solid, walls facing inwards.
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            if (c < 10)
                solid(c, r, 1.0f, 0.0f);
            else if (c > 278)
                solid(c, r, -1.0f, 0.0f);
            else if (r < 9)
                solid(c, r, 0.0f, 1.0f);
            else if (r > 122)
                solid(c, r, 0.0f, -1.0f);
        }
    }
}

void spreadPhotons()
{
    closeRectangularShore();
    show.timeline = TimelineState{};
    show.random.seed = 1;
    for (Photon& p : show.water.photons)
        spawnPhoton(p, show.random, show.timeline.tapsRunning != 0);
    // Let the population spread over the bath before measuring.
    for (int i = 0; i < 300; ++i) {
        stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
        depositPhotons(show.water, scratch.water);
        dampHeightField(show.water);
    }
}

// The argument is the frame time in ms: at 10 ms a move is shorter than a cell (only an exactly
// axis-aligned one reaches it), at 25 ms every move takes one or two unit steps.
void photonFrame(benchmark::State& state)
{
    spreadPhotons();
    const auto dtMs = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        stepPhotons(show.water, show.random, dtMs, show.timeline.tapsRunning != 0);
        depositPhotons(show.water, scratch.water);
        dampHeightField(show.water);
        benchmark::DoNotOptimize(show.water.HeightField[gridIndex(30, 42)]);
    }
    state.SetItemsProcessed(state.iterations() * kPhotonCount);
}

// The three parts on their own, to see where a frame's time goes.
void photonStep(benchmark::State& state)
{
    spreadPhotons();
    for (auto _ : state)
        stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
}

void photonDeposit(benchmark::State& state)
{
    spreadPhotons();
    for (auto _ : state) {
        depositPhotons(show.water, scratch.water);
        benchmark::DoNotOptimize(show.water.HeightField[gridIndex(30, 42)]);
    }
}

void heightDamping(benchmark::State& state)
{
    spreadPhotons();
    for (auto _ : state) {
        dampHeightField(show.water);
        benchmark::DoNotOptimize(show.water.HeightField[gridIndex(30, 42)]);
    }
}

BENCHMARK(photonStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(photonDeposit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(heightDamping)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(photonFrame)->Arg(10)->Arg(25)->ArgName("dtMs")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
