// One frame of a held picture's pan and zoom at 1920 x 1080 (the whole screen drawn
// anew, bilinear), as a ratio to one full-frame memcpy measured in the same run
// (counter "x_memcpy"). The picture is a 4000 x 3000 photo as packed (its middle on
// the screen) or decoded at its fit (1440 x 1080 on black); either way the frames are
// drawn from the screen-sized frame its transition left, so the cost is the screen's.
// The iterations go through a hold of 400 frames (10 s), a view of its own each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "frame_baseline.h"
#include "graphics/bitmap.h"
#include "graphics/pan_zoom.h"
#include "transitions/bgeffect.h"

namespace saver {
namespace {

constexpr int kW = 1920, kH = 1080;

TBitmap Photo(int w, int h) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Row32(y)[x] = PixelOf(static_cast<uint32_t>(x * 2654435761u ^ y * 40503u));
    return b;
}

// range(0): 0 for the photo as packed, 1 for it at its fit.
void BM_PanZoomFrame(benchmark::State& state) {
    const bool fit = state.range(0) == 1;
    TBgEffect c;
    c.SetWidth(kW);
    c.SetHeight(kH);
    c.Source() = fit ? Photo(1440, 1080) : Photo(4000, 3000);
    c.SetPosX(kW / 2 - c.Source().Width() / 2);
    c.SetPosY(kH / 2 - c.Source().Height() / 2);
    c.SetFullScreen(true);
    c.SetEffectType(1);  // at once
    while (c.Step()) {
    }
    PanZoomer zoomer;
    const double base = bench::FrameMemcpySeconds(static_cast<size_t>(kW) * kH * 4);
    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const PanZoomView v = PanZoomAt(kW, kH, 10, 1, 1, (frame % 400 + 1) * 65536 / 400);
        zoomer.Draw(c.Held(), v, c.DrawOutput());
        benchmark::DoNotOptimize(c.Output().Row32(0));
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frame;
    }
    state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / base;
}
BENCHMARK(BM_PanZoomFrame)->Arg(0)->Arg(1)->ArgName("fit")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace saver
BENCHMARK_MAIN();
