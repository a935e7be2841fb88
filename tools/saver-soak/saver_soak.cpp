// saver-soak: the soak run of the engine's core.
//   saver-soak make MANIFEST OUT [--engine PATH] [--tracks N]
//       the manifest's saver with N sound tracks added (3 unless given), written to
//       OUT behind the engine (an empty image unless given)
//   saver-soak play SAVER [--hours H] [--size WxH] [--warmup MIN]
//       plays SAVER headless for H hours of virtual time (24 unless given) on a
//       screen of W x H (320 x 240), after a warm-up of MIN virtual minutes (10),
//       and prints what the process holds at the start, every hour and at the end:
//       resident memory, threads, open files and the files in its temporary folder.
//       Exit code 0 when they stayed flat and nothing went wrong, 1 otherwise.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/integer.h"
#include "ports/headless/headless_saver_run.h"
#include "runtime/std_files.h"
#include "process_figures.h"
#include "soak_saver.h"

using namespace saver;
using soak::ProcessFigures;

namespace {

namespace fs = std::filesystem;

// Memory may move by what the allocator keeps in hand; anything beyond this is growth.
constexpr int64_t kFlatKiB = 2048;

int Usage() {
    std::fprintf(stderr,
                 "usage: saver-soak make MANIFEST OUT [--engine PATH] [--tracks N]\n"
                 "       saver-soak play SAVER [--hours H] [--size WxH] [--warmup MIN]\n");
    return 2;
}

bool PositiveNumber(const char* text, int& value) { return TryStrToInt(text, value) && value > 0; }

void Print(const char* when, Millis virtualMs, double realS, const ProcessFigures& f, int frames, int plays) {
    std::printf("%-6s %7.2f h %8.1f s %9lld KiB %9lld KiB %7d %5d %5d %9d %6d\n", when, virtualMs / 3600000.0, realS,
                static_cast<long long>(f.rssKiB), static_cast<long long>(f.peakKiB), f.threads, f.openFiles,
                f.tempFiles, frames, plays);
    std::fflush(stdout);
}

int Play(const std::string& saverFile, int hours, int width, int height, int warmupMinutes) {
    std::string temp = StdFileSystem::TempFolder() + "/saver-soak-XXXXXX";
    if (!mkdtemp(temp.data())) {
        std::fprintf(stderr, "saver-soak: cannot make a temporary folder\n");
        return 1;
    }
    setenv("TMPDIR", temp.c_str(), 1);

    bool failed = false;
    ProcessFigures start, end, after;
    {
        HeadlessSaverRun run;
        HeadlessLoop& loop = run.loop;
        HeadlessMediaPlayers& media = run.media;
        const auto began = std::chrono::steady_clock::now();
        auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
        int plays = 0;
        // The headless players record every call; the record is the test platform's,
        // not the engine's, so it is emptied every virtual minute.
        auto minute = [&](Millis t) {
            const bool goesOn = loop.AdvanceTo(t);
            for (const MediaCall& c : media.Calls()) plays += c.What == "play";
            media.ClearCalls();
            return goesOn;
        };

        run.Show(fs::absolute(fs::u8path(saverFile)).u8string(), width, height);
        const BitmapScreen& screen = *run.screen;
        std::printf("%-6s %9s %10s %13s %13s %7s %5s %5s %9s %6s\n", "", "virtual", "real", "resident", "peak",
                    "threads", "files", "temp", "frames", "plays");
        Millis t = 0;
        bool goesOn = true;
        for (int m = 1; m <= warmupMinutes && goesOn; ++m) goesOn = minute(t = Millis{m} * 60000);
        start = soak::MeasureProcess(temp);
        Print("start", t, seconds(), start, screen.PresentCount(), plays);
        for (int m = warmupMinutes + 1; m <= warmupMinutes + hours * 60 && goesOn; ++m) {
            goesOn = minute(t = Millis{m} * 60000);
            if ((m - warmupMinutes) % 60 == 0)
                Print((m - warmupMinutes) / 60 == hours ? "end" : "hour", t, seconds(), soak::MeasureProcess(temp),
                      screen.PresentCount(), plays);
        }
        end = soak::MeasureProcess(temp);
        if (!goesOn) {
            std::printf("the run ended at %.2f h\n", loop.Now() / 3600000.0);
            failed = true;
        }
        for (const std::string& e : loop.ErrorsShown()) std::printf("error: %s\n", e.c_str()), failed = true;
        for (const std::string& e : loop.Reports()) std::printf("report: %s\n", e.c_str()), failed = true;
        run.Close();
    }
    after = soak::MeasureProcess(temp);
    Print("closed", 0, 0, after, 0, 0);

    const int64_t grown = end.rssKiB - start.rssKiB;
    std::printf(
        "resident memory %+lld KiB from the start to the end; threads %d -> %d; open files %d -> %d; "
        "temporary files %d -> %d, %d after closing\n",
        static_cast<long long>(grown), start.threads, end.threads, start.openFiles, end.openFiles, start.tempFiles,
        end.tempFiles, after.tempFiles);
    if (grown > kFlatKiB || end.threads != start.threads || end.openFiles != start.openFiles ||
        end.tempFiles != start.tempFiles || after.tempFiles != 0) {
        std::printf("NOT FLAT\n");
        failed = true;
    }
    std::error_code ec;
    fs::remove_all(temp, ec);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 && !(argc == 3 && std::string(argv[1]) == "play")) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "make") {
            std::string engine;
            int tracks = 3;
            for (int i = 4; i < argc; ++i) {
                const std::string arg = argv[i];
                if (arg == "--engine" && i + 1 < argc) engine = argv[++i];
                else if (arg == "--tracks" && i + 1 < argc && TryStrToInt(argv[++i], tracks) && tracks >= 0) continue;
                else return Usage();
            }
            soak::MakeSoakSaver(argv[2], argv[3], engine, tracks);
            return 0;
        }
        if (command == "play") {
            int hours = 24, width = 320, height = 240, warmup = 10;
            for (int i = 3; i < argc; ++i) {
                const std::string arg = argv[i];
                if (arg == "--hours" && i + 1 < argc && PositiveNumber(argv[++i], hours)) continue;
                if (arg == "--warmup" && i + 1 < argc && PositiveNumber(argv[++i], warmup)) continue;
                if (arg == "--size" && i + 1 < argc) {
                    const std::string size = argv[++i];
                    const size_t x = size.find('x');
                    if (x != std::string::npos && PositiveNumber(size.substr(0, x).c_str(), width) &&
                        PositiveNumber(size.substr(x + 1).c_str(), height))
                        continue;
                }
                return Usage();
            }
            return Play(argv[2], hours, width, height, warmup);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "saver-soak: %s\n", e.what());
        return 1;
    }
    return Usage();
}
