// mksaver's picture preparation of 100 camera photos (4032 x 3024, a third of them
// tagged to be turned) with a fit of 1920 x 1080, against decoding the same 100 with
// libjpeg alone at full size. Both run in every iteration, alternately first; the
// ratio (preparing / decoding) is the median of the iterations' own ratios. Counters:
// ratio, photos/s of both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "pictures/picture_prep.h"
#include "support/jpeg_fixture.h"

namespace saver {
namespace {

constexpr int kPhotos = 100;
constexpr int kDistinct = 10;  // painted once each, packed ten times over

const std::vector<std::vector<uint8_t>>& Photos() {
    static const std::vector<std::vector<uint8_t>> photos = [] {
        std::vector<std::vector<uint8_t>> distinct;
        for (int i = 0; i < kDistinct; ++i) {
            std::vector<uint8_t> jpeg = test::EncodeJpeg(test::PhotoPattern(4032, 3024, uint32_t(i + 1)));
            distinct.push_back(i % 3 == 0 ? test::WithOrientation(std::move(jpeg), 6) : std::move(jpeg));
        }
        std::vector<std::vector<uint8_t>> all;
        for (int i = 0; i < kPhotos; ++i) all.push_back(distinct[size_t(i % kDistinct)]);
        return all;
    }();
    return photos;
}

template <class F>
double Seconds(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PrepareHundredPhotos(benchmark::State& state) {
    const auto& photos = Photos();
    const pictures::Fit fit{1920, 1080, false};
    test::DirectResult direct;
    std::vector<uint8_t> bytes;
    const auto prepare = [&] {
        for (const auto& photo : photos) {
            bytes = photo;
            pictures::PreparePicture(bytes, fit);
            benchmark::DoNotOptimize(bytes.data());
        }
    };
    const auto decode = [&] {
        for (const auto& photo : photos) {
            test::DecodeDirect(photo, {}, direct);
            benchmark::DoNotOptimize(direct.pixels.data());
        }
    };
    double ours = 0, base = 0;
    std::vector<double> ratios;
    bool oursFirst = false;
    for (auto _ : state) {
        oursFirst = !oursFirst;
        double o, b;
        if (oursFirst) {
            o = Seconds(prepare);
            b = Seconds(decode);
        } else {
            b = Seconds(decode);
            o = Seconds(prepare);
        }
        ours += o, base += b;
        ratios.push_back(o / b);
        state.SetIterationTime(o);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double n = double(kPhotos) * double(state.iterations());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["photos/s"] = n / ours;
    state.counters["libjpeg photos/s"] = n / base;
}

BENCHMARK(BM_PrepareHundredPhotos)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace saver

BENCHMARK_MAIN();
