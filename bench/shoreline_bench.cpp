// One rebuild of the collision map, as every frame does it, for each built-in bath at a few
// water levels of the show.
#include <benchmark/benchmark.h>

#include "data/asset_data.h"
#include "data/mesh.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "water/shoreline.h"

namespace {

void rebuildBath(benchmark::State& state)
{
    static Mesh* const baths[2] = {buildMesh(kabrinoAsset_bath0_mesh),
                                   buildMesh(kabrinoAsset_bath1_mesh)};
    bathMesh[0] = baths[0];
    bathMesh[1] = baths[1];
    bathVariant = static_cast<int32_t>(state.range(0));
    const float level = static_cast<float>(state.range(1)) / 1000.0f;
    for (auto _ : state) {
        rebuildCollisionMap(level);
        benchmark::ClobberMemory();
    }
    bathVariant = 0;
}

BENCHMARK(rebuildBath)
    ->ArgNames({"bath", "levelMilli"})
    ->ArgsProduct({{0, 1}, {1650, 2500, 3300, 4000, 4200}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
