// One rebuild of the collision map, as every frame does it, for each built-in bath at a few
// water levels of the show.
#include <benchmark/benchmark.h>

#include "show/frame_step.h"
#include "show/show_start.h"

#include "data/asset_data.h"
#include "data/mesh.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "water/shoreline.h"

namespace {

// The show this program measures, and the scratch its frames use, in static storage.
ShowState show;
FrameScratch scratch;

void rebuildBath(benchmark::State& state)
{
    buildScene(show.scene);
    const Mesh& bath = show.scene.bathMesh[state.range(0)];
    const float level = static_cast<float>(state.range(1)) / 1000.0f;
    for (auto _ : state) {
        rebuildCollisionMap(show.water, scratch.water, bath, level);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(rebuildBath)
    ->ArgNames({"bath", "levelMilli"})
    ->ArgsProduct({{0, 1}, {1650, 2500, 3300, 4000, 4200}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
