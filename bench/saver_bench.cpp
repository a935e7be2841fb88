// The saver form's costs as ratios to what they cannot go below:
// - one FrameTimerTimer against one full-frame memcpy: with nothing changing (a
//   still picture), and with two 160 x 160 logos drawn through masks moving by a
//   few pixels before every frame;
// - FormShow up to the first background on the screen, for 10 and 100 photos of
//   4000 x 3000, against decoding one of them with libjpeg alone, and the peak
//   resident memory of each run.
#include <benchmark/benchmark.h>

#include "frame_baseline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "config/user_overrides.h"
#include "imaging/picture_settings.h"
#include "logo/logo_table.h"
#include "package/package_keys.h"
#include "package/package_writer.h"
#include "ports/headless/headless_saver_run.h"
#include "runtime/std_files.h"
#include "saver/frame_loop.h"
#include "saver/logo_setup.h"
#include "support/jpeg_fixture.h"
#include "support/logo_package.h"

namespace saver {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double MemcpySeconds(size_t bytes) { return bench::FrameMemcpySeconds(bytes); }

std::string WriteSaver(const std::vector<std::vector<uint8_t>>& backgrounds,
                       const std::vector<test::LogoCase>& logos = {}, bool fitted = false, bool fullScreen = false) {
    PackageWriter pkg;
    if (!logos.empty()) test::AddLogos(pkg, logos);
    pkg.Set("AudioNo", 0);
    pkg.Set("StartUpImage", "false");
    pkg.Set("BgEnabled", true);
    for (size_t n = 0; n < backgrounds.size(); ++n) {
        const std::string i = std::to_string(n);
        pkg.AddBlob("BgPointer" + i, "BgSize" + i, backgrounds[n]);
        for (const char* key : {"BgImgSpeed", "BgTranstype", "BgPosX", "BgPosY", "BgBlockX", "BgBlockY", "BgColorR",
                                "BgColorG", "BgColorB"})
            pkg.Set(key + i, 0);
        pkg.Set("BgImgTrnTime" + i, 5000);
        if (fitted) pkg.Set(keys::BgFitted.Name(static_cast<int>(n)), true);
        if (fullScreen) pkg.Set(keys::UseFullScreen.Name(static_cast<int>(n)), true);
    }
    pkg.Set("BgImgCount", static_cast<int>(backgrounds.size()));
    StdFileSystem files;
    const std::string path = files.CreateTempFile(".scr");
    pkg.WriteFile(path);
    return path;
}

// A run made but not yet shown; ShowForm leaves it when FormShow returns, with the
// first background in the transition's output, which the frame loop's first tick,
// due at once, presents. (The headless loop would first let the decoder's worker
// finish the second picture, which a real loop does beside the show.)
struct Run : HeadlessSaverRun {
    Run(const std::string& saver, int w, int h) { Make(saver, w, h); }
};

void BM_FrameTimerTimer(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string saver = WriteSaver({test::EncodeJpeg(test::PhotoPattern(w, h))});
    {
        Run run(saver, w, h);
        run.ShowForm();
        run.loop.AdvanceTo(0);  // the first frame
        const double base = MemcpySeconds(static_cast<size_t>(w) * h * 4);
        double total = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            run.Frame();
            total += Seconds(Clock::now() - t0);
        }
        state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / base;
    }
    StdFileSystem().RemoveFile(saver);
}
BENCHMARK(BM_FrameTimerTimer)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The frame loop alone, over a background and logos of its own: the loop takes what
// it shows as parameters, so the bench can move the logos itself.
struct LogoFrames {
    LogoFrames(const std::string& saver, int w, int h) : screen(w, h), reader(files) {
        reader.Open(saver);
        // Decoded as the form decodes them on a true-colour screen.
        TJPEGImage jpeg;
        UseLayoutPictureSettings(jpeg);
        jpeg.SetNumOfColors(TNumOfColors::TrueColor);
        UserOverrides overrides(registry, reader.SaverName);
        InitializeLogos(logos, reader, overrides, jpeg, loop, w, h);
        TMemoryStream data;
        reader.CopyBlob(keys::BgPointer.Name(0), keys::BgPointer.LengthName(0), data);
        jpeg.LoadFromData(&data);
        background.SetHeight(h);
        background.SetWidth(w);
        AssignAs32(background.Source(), jpeg.Picture.Bitmap);
        background.SetEffectType(1);
        background.Step();
    }

    HeadlessLoop loop;
    BitmapScreen screen;
    StdFileSystem files;
    MemoryRegistry registry;
    PackageReader reader;
    TBgEffect background;
    LogoTable logos;
    FrameLoop frames{loop, screen, screen.Width(), screen.Height(), background, logos, true};
};

void BM_FrameTimerTimerTwoMovingLogos(benchmark::State& state) {
    const int w = 1920, h = 1080;
    test::LogoCase logo;
    logo.bigW = logo.bigH = 160;
    const std::string saver = WriteSaver({test::EncodeJpeg(test::PhotoPattern(w, h))}, {logo, logo});
    {
        LogoFrames run(saver, w, h);
        run.frames.FrameTimerTimer();  // the first frame, whole
        const double base = MemcpySeconds(static_cast<size_t>(w) * h * 4);
        TLogo& a = *run.logos.At(0);
        TLogo& b = *run.logos.At(1);
        a.X = 100, a.Y = 100, b.X = 1200, b.Y = 700;
        double total = 0;
        int step = 0;
        for (auto _ : state) {
            // Back and forth by 3 and 2 pixels, as a bounce moves them.
            const int dx = (step / 200) % 2 ? -3 : 3, dy = (step / 150) % 2 ? -2 : 2;
            ++step;
            a.X += dx, a.Y += dy, b.X -= dx, b.Y += dy;
            const auto t0 = Clock::now();
            run.frames.FrameTimerTimer();
            total += Seconds(Clock::now() - t0);
        }
        state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / base;
        state.counters["presented_px"] =
            static_cast<double>(run.screen.PresentedPixels()) / static_cast<double>(run.screen.PresentCount());
    }
    StdFileSystem().RemoveFile(saver);
}
BENCHMARK(BM_FrameTimerTimerTwoMovingLogos)->Unit(benchmark::kMicrosecond);

// The peak resident memory of the process since the last reset, in MB; the reset
// lets one process measure runs one after another.
void ResetPeakMemory() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
double PeakMemoryMB() {
    double kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
        std::fclose(f);
    }
    return kb / 1024.0;
}

// Camera photos of 4000 x 3000: FormShow up to the first background on the screen,
// against decoding one of those JPEGs with libjpeg alone; then the peak resident
// memory of a run that shows five of them. With the pictures decoded shortly before
// their turn, neither grows with the number of pictures.
void BM_ShowToFirstBackground(benchmark::State& state) {
    const int pictures = static_cast<int>(state.range(0));
    std::vector<std::vector<uint8_t>> photos;
    for (uint32_t seed = 1; seed <= 5; ++seed) photos.push_back(test::EncodeJpeg(test::PhotoPattern(4000, 3000, seed)));
    std::string saver;
    {
        std::vector<std::vector<uint8_t>> jpegs;
        for (int n = 0; n < pictures; ++n) jpegs.push_back(photos[static_cast<size_t>(n) % photos.size()]);
        saver = WriteSaver(jpegs);
    }

    // libjpeg alone, with the settings the form uses on a true-colour screen.
    test::DirectParams params;
    params.dct = TDCTMethod::FastInteg;
    params.fancyUpsampling = false;
    double decodeOne = 1e9;
    double best = 1e9;
    // The two alternate, and each keeps its best, so that load on the machine
    // falls on both alike.
    for (auto _ : state) {
        {
            test::DirectResult out;
            const auto t0 = Clock::now();
            test::DecodeDirect(photos[0], params, out);
            decodeOne = std::min(decodeOne, Seconds(Clock::now() - t0));
        }
        Run run(saver, 1920, 1080);
        const auto t0 = Clock::now();
        run.ShowForm();
        best = std::min(best, Seconds(Clock::now() - t0));
        if (run.View().BgTransition().Output().PixelAt(960, 540) == 0) state.SkipWithError("no background");
    }
    photos.clear();
    photos.shrink_to_fit();
    ResetPeakMemory();
    {
        Run run(saver, 1920, 1080);
        run.ShowForm();
        run.loop.AdvanceTo(4 * 5000 + 100);  // four more pictures, each decoded in a pause
    }
    state.counters["x_one_libjpeg"] = best / decodeOne;
    state.counters["libjpeg_s"] = decodeOne;
    state.counters["peak_MB"] = PeakMemoryMB();
    StdFileSystem().RemoveFile(saver);
}
BENCHMARK(BM_ShowToFirstBackground)->Arg(10)->Arg(100)->Iterations(4)->Unit(benchmark::kMillisecond);

// Camera photos of 4000 x 3000 fitted on a 1920 x 1080 screen as they play
// (BgFitted, decoded at the size shown) against the same show packed with
// mksaver's --fit 1920x1080 (pictures of 1440 x 1080), and shown as stored: the
// peak resident memory of each run of five pictures, and fitted over packed. A
// fitted picture lies on its colour with the transition over the whole screen, so
// the other two run so too (UseFullScreen).
void BM_FittedPhotosPeakMemory(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> large, packed;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        large.push_back(test::EncodeJpeg(test::PhotoPattern(4000, 3000, seed)));
        packed.push_back(test::EncodeJpeg(test::PhotoPattern(1440, 1080, seed)));
    }
    const std::string fittedSaver = WriteSaver(large, {}, true);
    const std::string storedSaver = WriteSaver(large, {}, false, true);
    const std::string packedSaver = WriteSaver(packed, {}, false, true);
    large.clear();
    large.shrink_to_fit();
    packed.clear();
    packed.shrink_to_fit();
    // Each run in a process of its own, forked before it: memory that an earlier run
    // left to the allocator would otherwise count for the next one.
    auto peak = [](const std::string& saver) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return -1.0;
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            ResetPeakMemory();
            {
                Run run(saver, 1920, 1080);
                run.ShowForm();
                run.loop.AdvanceTo(4 * 5000 + 100);  // four more pictures, each decoded in a pause
            }
            const double mb = PeakMemoryMB();
            const ssize_t written = write(pipeEnds[1], &mb, sizeof mb);
            _exit(written == sizeof mb ? 0 : 1);
        }
        close(pipeEnds[1]);
        double mb = -1;
        if (child < 0 || read(pipeEnds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
        close(pipeEnds[0]);
        if (child > 0) waitpid(child, nullptr, 0);
        return mb;
    };
    double fitted = 0, stored = 0, base = 0;
    for (auto _ : state) {
        base = peak(packedSaver);
        fitted = peak(fittedSaver);
        stored = peak(storedSaver);
    }
    if (base <= 0 || fitted <= 0 || stored <= 0) state.SkipWithError("a measuring process failed");
    state.counters["packed_MB"] = base;
    state.counters["fitted_MB"] = fitted;
    state.counters["stored_MB"] = stored;
    state.counters["fitted_x_packed"] = fitted / base;
    for (const std::string* saver : {&fittedSaver, &storedSaver, &packedSaver}) StdFileSystem().RemoveFile(*saver);
}
BENCHMARK(BM_FittedPhotosPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace saver

BENCHMARK_MAIN();
