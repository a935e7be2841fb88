// One frame of the frame loop at 1920 x 1080 with 11 logos of 256 x 128 drawn through
// masks: the background copied into the back buffer, the logos over it, the back
// buffer copied to the screen. Beside it, in every iteration and alternately first, a
// memcpy of one full frame, round three buffers as the frame moves its pixels
// through three screen-sized bitmaps; the ratio (frame / memcpy) is the median of
// the iterations' own ratios, so that it holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/blit.h"
#include "logo/logo_draw.h"
#include "logo/logo_table.h"
#include "ports/headless/headless_loop.h"
#include "transitions/bgeffect.h"

namespace saver {
namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;
constexpr int kLogoW = 256;
constexpr int kLogoH = 128;

// A picture with some structure, so that nothing is uniformly zero.
TBitmap Pattern(int w, int h, uint32_t seed) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Row32(y)[x] = ((x * 7 + y * 13) ^ seed) * 2654435761u & kColorBits;
    return b;
}

// A mask picture: an opaque ellipse-like blob on white.
TBitmap Mask(int w, int h) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const long dx = 2L * x - w, dy = 2L * y - h;
            b.Row32(y)[x] = dx * dx * h * h + dy * dy * w * w < 1L * w * w * h * h ? 0 : kColorBits;
        }
    return b;
}

template <class F>
double Seconds(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FrameWithElevenMaskedLogos(benchmark::State& state) {
    HeadlessLoop loop;  // the logos' timers never run: time stands still
    TBgEffect background;
    background.SetWidth(kScreenW);
    background.SetHeight(kScreenH);
    background.Source() = Pattern(kScreenW, kScreenH, 1);
    background.SetEffectType(1);
    background.Step();

    LogoTable table;
    table.NumberOfLogos = kMaxLogos;
    for (int n = 0; n < kMaxLogos; ++n) {
        auto logo = std::make_unique<TLogo>(loop);
        logo->AreaWidth = kScreenW;
        logo->AreaHeight = kScreenH;
        logo->BigWidth = kLogoW;
        logo->BigHeight = kLogoH;
        logo->LogoMaskEnabled = true;
        logo->ImageCount = 1;
        logo->TransitionType[0] = 1;
        logo->DisplayTime[0] = 1000;
        logo->LogoWidth[0] = kLogoW - 16;
        logo->LogoHeight[0] = kLogoH - 8;
        logo->MaskEnabled[0] = true;
        logo->PrepareImage(Pattern(kLogoW - 16, kLogoH - 8, 100 + n), 0);
        logo->PrepareMask(Mask(kLogoW - 16, kLogoH - 8), 0);
        logo->Start();
        // Spread over the screen, a few overlapping.
        logo->X = 60 + (n % 6) * 300;
        logo->Y = 100 + (n / 6) * 500 + (n % 2) * 60;
        table.Entries[n] = std::move(logo);
    }

    TBitmap backBuffer(kScreenW, kScreenH);
    TBitmap screen(kScreenW, kScreenH);
    const size_t frameBytes = static_cast<size_t>(backBuffer.StrideBytes()) * kScreenH;
    std::vector<uint8_t> buffers[3] = {std::vector<uint8_t>(frameBytes, 1), std::vector<uint8_t>(frameBytes, 2),
                                       std::vector<uint8_t>(frameBytes, 3)};
    int copies = 0;

    const auto runFrame = [&] {
        Draw(backBuffer, 0, 0, background.Output(), RasterOp::SrcCopy);
        DrawLogos(table, backBuffer);
        Draw(screen, 0, 0, backBuffer, RasterOp::SrcCopy);
        benchmark::DoNotOptimize(screen.Data().data());
    };
    const auto runCopy = [&] {
        uint8_t* to = buffers[(copies + 1) % 3].data();
        std::memcpy(to, buffers[copies % 3].data(), frameBytes);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
        ++copies;
    };

    std::vector<double> ratios;
    double frames = 0;
    bool frameFirst = false;
    for (auto _ : state) {
        frameFirst = !frameFirst;
        double f, c;
        if (frameFirst) {
            f = Seconds(runFrame);
            c = Seconds(runCopy);
        } else {
            c = Seconds(runCopy);
            f = Seconds(runFrame);
        }
        frames += f;
        ratios.push_back(f / c);
        state.SetIterationTime(f);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["frames/s"] = static_cast<double>(state.iterations()) / frames;
}

BENCHMARK(BM_FrameWithElevenMaskedLogos)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace saver

BENCHMARK_MAIN();
