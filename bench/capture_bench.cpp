// Capture throughput: frames a second of kabrino-capture runs of 100 frames (scene set-up
// included) with no output, a PNG of every frame, and the video at 100 fps piped into
// ffmpeg. Real time, since ffmpeg encodes in its own process.
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "capture_options.h"
#include "capture_session.h"
#include "util/process_tuning.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFrames = 100;

enum Output { None, Png, Video };

void BM_Capture(benchmark::State& state)
{
    // As kabrino-capture does at start.
    tuneProcessForRendering();
    const auto output = static_cast<Output>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / "kabrino_capture_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);

    CaptureOptions options;
    options.frames = kFrames;
    if (output == Png) {
        options.pngDir = (dir / "png").string();
        for (uint32_t frame = 1; frame <= kFrames; ++frame)
            options.pngFrames.push_back(frame);
    }
    if (output == Video)
        options.videoPath = (dir / "bench.mp4").string();

    for (auto _ : state) {
        CaptureSession session;
        std::string error;
        bool ok = session.start(options, error);
        while (ok && !session.done())
            ok = session.step(error);
        ok = ok && session.finish(error);
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                               benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}
BENCHMARK(BM_Capture)
    ->Arg(None)->Arg(Png)->Arg(Video)->ArgName("output")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
