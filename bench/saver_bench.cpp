// The saver form's costs as ratios to what they cannot go below:
// - one FrameTimerTimer against one full-frame memcpy;
// - FormShow up to the first background on the screen, for 100 full-HD pictures,
//   against decoding the same 100 JPEGs with libjpeg alone.
#include <benchmark/benchmark.h>

#include "frame_baseline.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/bitmap_screen.h"
#include "platform/headless/headless_loop.h"
#include "platform/headless/memory_registry.h"
#include "platform/std/std_files.h"
#include "saver/f_saver.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"

namespace saver {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double MemcpySeconds(size_t bytes) { return bench::FrameMemcpySeconds(bytes); }

std::string WriteSaver(const std::vector<std::vector<uint8_t>>& backgrounds) {
    PackageWriter pkg;
    pkg.Set("AudioNo", 0);
    pkg.Set("StartUpImage", "false");
    pkg.Set("BgEnabled", true);
    for (size_t n = 0; n < backgrounds.size(); ++n) {
        const std::string i = std::to_string(n);
        pkg.AddBlob("BgPointer" + i, "BgSize" + i, backgrounds[n]);
        for (const char* key : {"BgImgSpeed", "BgTranstype", "BgPosX", "BgPosY", "BgBlockX", "BgBlockY",
                                "BgColorR", "BgColorG", "BgColorB"})
            pkg.Set(key + i, 0);
        pkg.Set("BgImgTrnTime" + i, 5000);
    }
    pkg.Set("BgImgCount", static_cast<int>(backgrounds.size()));
    StdFileSystem files;
    const std::string path = files.CreateTempFile(".scr");
    pkg.WriteFile(path);
    return path;
}

struct Run {
    explicit Run(const std::string& saver, int w, int h) : screen(w, h) {
        SaverServices services{registry, files, saver, loop};
        form = std::make_unique<TSaverForm>(services);
        RunHandled(loop, [&] { form->FormShow(screen); });
        loop.AdvanceTo(0);  // the first frame
    }
    ~Run() {
        RunHandled(loop, [&] { form->FormDestroy(); });
        form.reset();
    }
    StdFileSystem files;
    MemoryRegistry registry;
    HeadlessLoop loop;
    BitmapScreen screen;
    std::unique_ptr<TSaverForm> form;
};

void BM_FrameTimerTimer(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string saver = WriteSaver({test::EncodeJpeg(test::PhotoPattern(w, h))});
    {
        Run run(saver, w, h);
        const double base = MemcpySeconds(static_cast<size_t>(w) * h * 4);
        double total = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            run.form->FrameTimerTimer();
            total += Seconds(Clock::now() - t0);
        }
        state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / base;
    }
    StdFileSystem().RemoveFile(saver);
}
BENCHMARK(BM_FrameTimerTimer)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

void BM_ShowToFirstBackground(benchmark::State& state) {
    constexpr int kPictures = 100;
    std::vector<std::vector<uint8_t>> jpegs;
    for (int n = 0; n < kPictures; ++n) jpegs.push_back(test::EncodeJpeg(test::PhotoPattern(1920, 1080, n % 5 + 1)));
    const std::string saver = WriteSaver(jpegs);

    // libjpeg alone, with the settings the form uses on a true-colour screen, each
    // picture into a buffer of its own, as the show keeps all of them.
    test::DirectParams params;
    params.dct = TDCTMethod::FastInteg;
    params.fancyUpsampling = false;
    double decodeAll = 1e9;
    double best = 1e9;
    // The two alternate, and each keeps its best, so that load on the machine
    // falls on both alike.
    for (auto _ : state) {
        {
            std::vector<test::DirectResult> out(jpegs.size());
            const auto t0 = Clock::now();
            for (size_t n = 0; n < jpegs.size(); ++n) test::DecodeDirect(jpegs[n], params, out[n]);
            decodeAll = std::min(decodeAll, Seconds(Clock::now() - t0));
        }
        const auto t0 = Clock::now();
        Run run(saver, 1920, 1080);
        best = std::min(best, Seconds(Clock::now() - t0));
        benchmark::DoNotOptimize(run.screen.Image().Row32(540)[960]);
    }
    state.counters["x_libjpeg"] = best / decodeAll;
    state.counters["libjpeg_s"] = decodeAll;
    StdFileSystem().RemoveFile(saver);
}
BENCHMARK(BM_ShowToFirstBackground)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace saver

BENCHMARK_MAIN();
