#pragma once
// The baseline of the frame benchmarks: one full-frame memcpy in the memory regime
// of a frame. A frame or a transition step moves pixels through three screen-sized
// bitmaps, so the copies go round three buffers (a to b, b to c, c to a); copying
// between two buffers alone would keep them in the cache at full HD and flatter the
// baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace saver::bench {

// Seconds for one copy of bytes, averaged over at least a tenth of a second.
inline double FrameMemcpySeconds(size_t bytes) {
    std::vector<uint8_t> buffers[3] = {std::vector<uint8_t>(bytes, 1), std::vector<uint8_t>(bytes, 2),
                                       std::vector<uint8_t>(bytes, 3)};
    using Clock = std::chrono::steady_clock;
    int copies = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < 0.1 || copies < 12) {
        std::memcpy(buffers[(copies + 1) % 3].data(), buffers[copies % 3].data(), bytes);
        benchmark::DoNotOptimize(buffers[(copies + 1) % 3].data());
        benchmark::ClobberMemory();
        ++copies;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed / copies;
}

}  // namespace saver::bench
