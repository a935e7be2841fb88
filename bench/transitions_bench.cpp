// One Step of every transition type on a full-HD and a 4K area with a picture of the
// area's size, as a ratio to one full-frame memcpy of that size measured in the same
// run, just before (counter "per_memcpy"). An iteration is one whole transition, so
// the figure is the mean over all its frames, with its share of the preparation.
#include <benchmark/benchmark.h>

#include "frame_baseline.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "transitions/bgeffect.h"
#include "transitions/effect_routines.h"

namespace saver {
namespace {

TBitmap Noise(int w, int h, uint32_t seed) {
    TBitmap b(w, h);
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            b.Row32(y)[x] = s & kColorBits;
        }
    return b;
}

// Seconds for one memcpy of a w x h frame of 32-bit pixels.
double MemcpySeconds(int w, int h) { return bench::FrameMemcpySeconds(static_cast<size_t>(w) * h * 4); }

// The baseline on its own row, copied as it is measured: round three buffers.
void Memcpy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    std::vector<uint8_t> buffers[3] = {std::vector<uint8_t>(bytes, 1), std::vector<uint8_t>(bytes, 2),
                                       std::vector<uint8_t>(bytes, 3)};
    int copies = 0;
    for (auto _ : state) {
        uint8_t* to = buffers[(copies + 1) % 3].data();
        std::memcpy(to, buffers[copies % 3].data(), bytes);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
        ++copies;
    }
    state.counters["per_memcpy"] = 1.0;
}

void Step(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    const double baseline = MemcpySeconds(w, h);

    TBgEffect e;
    e.SetWidth(w);
    e.SetHeight(h);
    e.Base() = Noise(w, h, 1);
    e.Source() = Noise(w, h, 2);
    e.SetEffectType(type);
    const bool blocks = type >= 29 && type <= 32;
    e.SetStepX(blocks ? w / 20 : 4);  // block fills: 20 x 20 blocks
    e.SetStepY(blocks ? h / 20 : 4);

    // A type that never finishes (none of the table should) is cut off.
    constexpr int kMaxFrames = 5000;
    using Clock = std::chrono::steady_clock;
    int64_t steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kMaxFrames; ++i) {
            ++steps;
            if (!e.Step()) break;
        }
        benchmark::DoNotOptimize(e.Output().Data().data());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["per_memcpy"] = seconds / static_cast<double>(steps) / baseline;
    state.counters["frames"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.SetLabel(FindEffect(type)->Name);
}

void Register() {
    const int sizes[2][2] = {{1920, 1080}, {3840, 2160}};
    for (auto& s : sizes) {
        benchmark::RegisterBenchmark("Memcpy", Memcpy)->Args({s[0], s[1]})->Unit(benchmark::kMicrosecond);
        for (int type = kFirstEffectType; type <= kLastEffectType; ++type)
            benchmark::RegisterBenchmark(("Step/" + std::to_string(type) + "_" + FindEffect(type)->Name).c_str(), Step)
                ->Args({type, s[0], s[1]})
                ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace
}  // namespace saver

int main(int argc, char** argv) {
    saver::Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
