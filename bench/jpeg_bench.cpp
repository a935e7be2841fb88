// LoadFromData of a 1920 x 1080 photograph-like JPEG in each decoder configuration
// that the system uses, beside libjpeg decoding the same bytes with the same
// parameters. Both run in every iteration, alternately first; the ratio is the median
// of the iterations' own ratios, so that it holds on a noisy machine. Counters: ratio
// (ours / libjpeg), MPix/s of both over all iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "base/streams.h"
#include "imaging/jpg_img.h"
#include "imaging/picture_settings.h"
#include "support/jpeg_fixture.h"

namespace saver {
namespace {

using test::DirectParams;
using test::DirectResult;

struct Config {
    const char* name;
    std::function<void(TJPEGImage&)> set;
    DirectParams direct;
};

const Config kConfigs[] = {
    {"saver, 256 colours",
     [](TJPEGImage& i) { UseLayoutPictureSettings(i); },
     {true, 256, false, TDither::Ordered, TDCTMethod::FastInteg, false, false}},
    {"saver, true colour",
     [](TJPEGImage& i) {
         UseLayoutPictureSettings(i);
         i.SetNumOfColors(TNumOfColors::TrueColor);
     },
     {false, 256, false, TDither::Ordered, TDCTMethod::FastInteg, false, false}},
    {"saver, Quality on a palette display",
     [](TJPEGImage& i) {
         UseLayoutPictureSettings(i);
         UseQualityPictureSettings(i);
     },
     {true, 256, false, TDither::FS, TDCTMethod::Integ, true, false}},
    {"configuration picture", [](TJPEGImage&) {}, {true, 256, true, TDither::FS, TDCTMethod::Integ, true, false}},
};

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const std::vector<uint8_t>& Photo() {
    static const std::vector<uint8_t> bytes =
        test::EncodeJpeg(test::PhotoPattern(kWidth, kHeight), test::JpegOptions().Quality(85));
    return bytes;
}

template <class F>
double Seconds(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadFromData(benchmark::State& state) {
    const Config& config = kConfigs[state.range(0)];
    state.SetLabel(config.name);
    const std::vector<uint8_t>& bytes = Photo();
    TMemoryStream stream(bytes);
    TJPEGImage image;
    config.set(image);
    DirectResult direct;

    double ours = 0, base = 0;
    std::vector<double> ratios;
    bool oursFirst = false;
    const auto runOurs = [&] {
        image.LoadFromData(&stream);
        benchmark::DoNotOptimize(image.Picture.Bitmap.Data().data());
    };
    const auto runBase = [&] {
        test::DecodeDirect(bytes, config.direct, direct);
        benchmark::DoNotOptimize(direct.pixels.data());
    };
    for (auto _ : state) {
        oursFirst = !oursFirst;
        double o, b;
        if (oursFirst) {
            o = Seconds(runOurs);
            b = Seconds(runBase);
        } else {
            b = Seconds(runBase);
            o = Seconds(runOurs);
        }
        ours += o;
        base += b;
        ratios.push_back(o / b);
        state.SetIterationTime(o);
    }
    if (!direct.error.empty()) state.SkipWithError(direct.error.c_str());
    const double megapixels = static_cast<double>(kWidth) * kHeight * static_cast<double>(state.iterations()) / 1e6;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["MPix/s"] = megapixels / ours;
    state.counters["libjpeg MPix/s"] = megapixels / base;
}

BENCHMARK(BM_LoadFromData)->DenseRange(0, 3)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace saver

BENCHMARK_MAIN();
