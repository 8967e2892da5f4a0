// The project's correctly rounded sine and cosine against the C library's, on the arguments
// the photon deposit feeds them: phases randomFloat(0, 5) plus 50 degrees a step, in radians
// the way sinDeg converts them. One iteration is 4096 calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "util/numeric.h"
#include "util/sine.h"

namespace {

std::vector<double> depositArguments()
{
    RandomState random;
    std::vector<double> radians;
    for (int i = 0; i < 4096; ++i) {
        const float start = static_cast<float>(randomFloat(random, 0.0f, 5.0f));
        const float phase = start + 50.0f * static_cast<float>(randomInt(random, 0, 160));
        radians.push_back(static_cast<double>(phase) * static_cast<double>(0.0055555557f) * 3.14159);
    }
    return radians;
}

template <double (*Sine)(double)>
void sineOverDeposit(benchmark::State& state)
{
    const std::vector<double> radians = depositArguments();
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : radians)
            sum += Sine(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(radians.size()));
}

// The same arguments through the batch form, as the deposit calls it.
void batchOverDeposit(benchmark::State& state)
{
    const std::vector<double> radians = depositArguments();
    std::vector<double> sines(radians.size());
    for (auto _ : state) {
        nearestSinBatch(radians.data(), sines.data(), static_cast<int>(radians.size()));
        benchmark::DoNotOptimize(sines.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(radians.size()));
}

double libmSin(double x)
{
    return std::sin(x);
}

double libmCos(double x)
{
    return std::cos(x);
}

BENCHMARK(sineOverDeposit<nearestSin>)->Name("nearestSin")->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(batchOverDeposit)->Name("nearestSinBatch")->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(sineOverDeposit<libmSin>)->Name("libmSin")->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(sineOverDeposit<nearestCos>)->Name("nearestCos")->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(sineOverDeposit<libmCos>)->Name("libmCos")->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
