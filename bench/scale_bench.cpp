// The native player's window and preview: a whole frame of the screen scaled into
// the window by the smooth scaler, against one full-frame memcpy of the screen's
// size measured in the same run (counter "x_memcpy"). A frame that changes only in
// places scales only what those places affect, so this is the most a frame costs.
#include <benchmark/benchmark.h>

#include <chrono>

#include "frame_baseline.h"
#include "graphics/smooth_scale.h"

namespace saver {
namespace {

void BM_SmoothScaleWholeFrame(benchmark::State& state) {
    const int sw = static_cast<int>(state.range(0)), sh = static_cast<int>(state.range(1));
    const int dw = static_cast<int>(state.range(2)), dh = static_cast<int>(state.range(3));
    TBitmap frame(sw, sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) frame.Row32(y)[x] = PixelOf(static_cast<uint32_t>(x * 2654435761u ^ y * 40503u));
    TBitmap window(dw, dh);
    SmoothScaler scaler;
    scaler.SetSizes(sw, sh, dw, dh);
    const double base = bench::FrameMemcpySeconds(static_cast<size_t>(sw) * sh * 4);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scaler.Scale(frame, Rect(0, 0, dw, dh), window.Row32(0), window.StrideBytes());
        benchmark::DoNotOptimize(window.Row32(0));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / base;
}
// An 800 x 600 window, XScreenSaver's preview and a quarter of the screen.
BENCHMARK(BM_SmoothScaleWholeFrame)
    ->Args({1920, 1080, 800, 450})
    ->Args({1920, 1080, 565, 317})
    ->Args({1920, 1080, 960, 540})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace saver
BENCHMARK_MAIN();
