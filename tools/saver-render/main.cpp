// saver-render: plays a saver file headless in virtual time and writes the screen at
// given moments as PNG files.
//   saver-render SAVER --size WxH --at MS[,MS...] --out DIR [--colors 256]
//                [--override NAME=INT]... [--name NAME]
// or, for the frames from --from to --to as a video with the show's sound:
//   saver-render SAVER --video OUT.mp4 --size WxH [--from MS] [--to MS] [--fps N] [--lossless] ...
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/integer.h"
#include "cli/tool_help.h"
#include "config/user_overrides.h"
#include "ports/headless/headless_saver_run.h"
#include "runtime/std_files.h"
#include "png_file.h"
#include "show_video.h"

namespace fs = std::filesystem;
using namespace saver;

namespace {

struct Options {
    std::string saver;
    int width = 0;
    int height = 0;
    std::vector<Millis> moments;
    std::string out;
    int colors = -1;
    std::vector<std::pair<std::string, int>> overrides;
    std::string name;
    bool named = false;
    std::string video;  // the video file; "" for PNG frames
    int from = 0;
    int to = 20000;
    int fps = 25;
    bool lossless = false;
};

// The logos' override names come from the overrides' own table.
std::string Help() {
    return "usage: saver-render SAVER --size WxH --at MS[,MS...] --out DIR [--colors 256]\n"
           "                    [--override NAME=INT]... [--name NAME]\n"
           "       saver-render SAVER --video OUT.mp4 --size WxH [--from MS] [--to MS] [--fps N]\n"
           "                    [--lossless] [--colors 256] [--override NAME=INT]... [--name NAME]\n"
           "\n"
           "Plays the saver file SAVER headless, in virtual time from its start, and writes what\n"
           "its screen shows: PNG pictures of given moments, or an H.264 video with the show's\n"
           "sound. A video inside the saver is shown as its black window.\n"
           "\n"
           "Options:\n"
           "  --size WxH         Play on a screen of W x H pixels (each 1 to 16384).\n"
           "                     Example: saver-render Holiday.scr --size 1920x1080 --at 5000 --out shots\n"
           "  --at MS[,MS...]    Write the screen at these moments, in milliseconds from the start, as\n"
           "                     DIR/at-MS.png.\n"
           "                     Example: saver-render Holiday.scr --size 800x600 --at 0,2500,10000 --out shots\n"
           "  --out DIR          Write the pictures into DIR, made when missing.\n"
           "                     Example: saver-render Holiday.scr --size 800x600 --at 4000 --out /tmp/holiday\n"
           "  --video OUT.mp4    Write the frames as a video with the show's sound tracks (AAC) instead;\n"
           "                     width and height must be even.\n"
           "                     Example: saver-render Holiday.scr --video holiday.mp4 --size 1280x720\n"
           "  --from MS          With --video, start the video at MS milliseconds into the show (0).\n"
           "                     Example: saver-render Holiday.scr --video part.mp4 --size 640x480 --from 8000\n"
           "  --to MS            With --video, end it at MS milliseconds into the show (20000).\n"
           "                     Example: saver-render Holiday.scr --video long.mp4 --size 640x480 --to 60000\n"
           "  --fps N            With --video, write N frames a second (1 to 100; 25).\n"
           "                     Example: saver-render Holiday.scr --video smooth.mp4 --size 640x480 --fps 50\n"
           "  --lossless         With --video, code the frames exactly (RGB, quantiser 0), for comparing.\n"
           "                     Example: saver-render Holiday.scr --video exact.mp4 --size 640x480 --lossless\n"
           "  --colors 256       Play as on a screen of 256 colours.\n"
           "                     Example: saver-render Holiday.scr --size 640x480 --at 5000 --out shots --colors 256\n"
           "  --override NAME=INT  Play with a user's choice as the saver's dialog saves it (BgFullScreen,\n"
           "                     AudioMute, and the first logo's speed and steps: " +
           overrides::Option8Logo(0) + ", " + overrides::Option3Logo(0) +
           ",\n"
           "                     " +
           overrides::Option4Logo(0) +
           "; the second logo's end in 1, ...); repeatable.\n"
           "                     Example: saver-render Holiday.scr --size 640x480 --at 5000 --out shots \\\n"
           "                              --override BgFullScreen=1\n"
           "  --name NAME        Play as the saver named NAME (the name that keys the user's choices)\n"
           "                     instead of SAVER's file name without \".scr\".\n"
           "                     Example: saver-render copy.scr --size 640x480 --at 5000 --out shots --name Holiday\n"
           "  -h, --help         Print this help and exit.\n"
           "                     Example: saver-render --help\n"
           "  --version          Print saver-render's version and exit.\n"
           "                     Example: saver-render --version\n"
           "\n"
           "Exit status: 0 when everything was written, 1 for a wrong command line or a file that\n"
           "cannot be written, 2 when the show raised errors (each printed as an \"error:\" line).\n"
           "See saver-render(1).\n";
}

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "saver-render: %s\n"
                 "usage: saver-render SAVER --size WxH --at MS[,MS...] --out DIR [--colors 256]\n"
                 "                    [--override NAME=INT]... [--name NAME]\n"
                 "       saver-render SAVER --video OUT.mp4 --size WxH [--from MS] [--to MS] [--fps N]\n"
                 "                    [--lossless] [--colors 256] [--override NAME=INT]... [--name NAME]\n",
                 problem.c_str());
    return 1;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && TryStrToInt(text.substr(0, x), w) && TryStrToInt(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 16384 && h <= 16384;
}

bool ParseMoments(const std::string& text, std::vector<Millis>& out) {
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        int ms = 0;
        if (!TryStrToInt(text.substr(start, comma - start), ms) || ms < 0) return false;
        out.push_back(ms);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Returns an empty text when the options are good, else what is wrong.
std::string Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--size") {
            if (!next(v) || !ParseSize(v, o.width, o.height)) return "--size needs WxH";
        } else if (a == "--at") {
            if (!next(v) || !ParseMoments(v, o.moments)) return "--at needs MS[,MS...]";
        } else if (a == "--out") {
            if (!next(v)) return "--out needs a folder";
            o.out = v;
        } else if (a == "--colors") {
            if (!next(v) || v != "256") return "--colors takes 256";
            o.colors = 256;
        } else if (a == "--override") {
            const size_t eq = next(v) ? v.find('=') : std::string::npos;
            int value = 0;
            if (eq == std::string::npos || eq == 0 || !TryStrToInt(v.substr(eq + 1), value))
                return "--override needs NAME=INT";
            o.overrides.emplace_back(v.substr(0, eq), value);
        } else if (a == "--video") {
            if (!next(v) || v.empty()) return "--video needs a file";
            o.video = v;
        } else if (a == "--from" || a == "--to") {
            int& ms = a == "--from" ? o.from : o.to;
            if (!next(v) || !TryStrToInt(v, ms) || ms < 0) return a + " needs MS";
        } else if (a == "--fps") {
            if (!next(v) || !TryStrToInt(v, o.fps) || o.fps < 1 || o.fps > 100) return "--fps needs 1 to 100";
        } else if (a == "--lossless") {
            o.lossless = true;
        } else if (a == "--name") {
            if (!next(v) || v.empty()) return "--name needs a name";
            o.name = v;
            o.named = true;
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else if (o.saver.empty()) {
            o.saver = a;
        } else {
            return "one saver file only";
        }
    }
    if (o.saver.empty()) return "no saver file";
    if (o.width == 0) return "--size is required";
    if (!o.video.empty()) {
        if (!o.moments.empty() || !o.out.empty()) return "--video takes no --at or --out";
        if (o.to <= o.from) return "--to must come after --from";
        if (o.width % 2 || o.height % 2) return "a video needs an even width and height";
        return std::string();
    }
    if (o.moments.empty()) return "--at is required";
    if (o.out.empty()) return "--out is required";
    return std::string();
}

// SIGINT and SIGTERM end the run between two frames, so that it cleans up after itself.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// A signal that the run was started to ignore (nohup, a background job) stays ignored.
void CatchStopSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

std::string PngPath(const Options& o, Millis t) { return o.out + "/at-" + std::to_string(t) + ".png"; }

// Whether path names the very file that saver is (also through a link or a hard link).
bool SameFile(const std::string& path, const struct stat& saver) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == saver.st_dev && st.st_ino == saver.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = cli::AnswerHelpOrVersion(argc, argv, "saver-render", Help()); status >= 0) return status;
    Options o;
    if (const std::string problem = Parse(argc, argv, o); !problem.empty()) return Usage(problem);
    if (!fs::is_regular_file(o.saver)) return Usage("no saver file " + o.saver);
    // What is written never replaces the saver that plays.
    struct stat saverFile {};
    if (::stat(o.saver.c_str(), &saverFile) != 0) return Usage("no saver file " + o.saver);
    if (!o.video.empty() && SameFile(o.video, saverFile)) {
        std::fprintf(stderr, "saver-render: the video %s is the saver %s itself; nothing written\n", o.video.c_str(),
                     o.saver.c_str());
        return 1;
    }
    for (const Millis t : o.moments) {
        if (SameFile(PngPath(o, t), saverFile)) {
            std::fprintf(stderr, "saver-render: %s is the saver %s itself; nothing written\n", PngPath(o, t).c_str(),
                         o.saver.c_str());
            return 1;
        }
    }
    CatchStopSignals();
    std::error_code ec;
    if (!o.out.empty()) fs::create_directories(o.out, ec);
    std::sort(o.moments.begin(), o.moments.end());
    o.moments.erase(std::unique(o.moments.begin(), o.moments.end()), o.moments.end());

    KeepingFiles files;
    files.keep = !o.video.empty();
    // The run names its registry key after the file; another name needs a file of
    // that name, so the saver is linked under it in a private folder.
    std::string saverPath = fs::absolute(o.saver).string();
    std::string linkFolder;
    if (o.named) {
        linkFolder = files.CreateTempFile(".render");
        files.RemoveFile(linkFolder);
        fs::create_directory(linkFolder, ec);
        const std::string link = linkFolder + "/" + o.name + ".scr";
        fs::create_symlink(saverPath, link, ec);
        if (ec) {
            fs::remove_all(linkFolder, ec);
            return Usage("cannot use the name " + o.name);
        }
        saverPath = link;
    }

    int status = 0;
    {
        HeadlessSaverRun run;
        run.fileSystem = &files;
        if (!o.overrides.empty()) run.SetOverrides(o.named ? o.name : SaverNameOf(saverPath), o.overrides);
        HeadlessLoop& loop = run.loop;
        TBitmap frame;
        size_t errorsSeen = 0;
        size_t reportsSeen = 0;
        auto reportErrors = [&] {
            const auto errors = loop.ErrorsShown();
            for (; errorsSeen < errors.size(); ++errorsSeen)
                std::fprintf(stderr, "error: %s\n", errors[errorsSeen].c_str());
            const auto reports = loop.Reports();
            for (; reportsSeen < reports.size(); ++reportsSeen)
                std::fprintf(stderr, "error: %s\n", reports[reportsSeen].c_str());
            if (errorsSeen + reportsSeen > 0) status = 2;
        };

        run.Show(saverPath, o.width, o.height, o.colors);
        const BitmapScreen& screen = *run.screen;
        const TSaverForm& form = *run.form;
        reportErrors();
        if (!o.video.empty()) {
            try {
                ShowVideoHooks hooks;
                hooks.advanced = reportErrors;
                hooks.goOn = [](int64_t, int64_t) { return !stopSignal; };
                WriteShowVideo(run, files, saverPath, o.video, VideoOptions{o.width, o.height, o.fps, o.lossless},
                               ShowVideoRange{o.from, o.to}, hooks);
            } catch (const Exception& e) {
                std::fprintf(stderr, "saver-render: %s\n", e.what());
                status = 1;
            }
        }
        for (const Millis t : o.video.empty() ? o.moments : std::vector<Millis>()) {
            if (stopSignal) break;
            const bool goesOn = loop.AdvanceTo(t);
            reportErrors();
            if (!goesOn) break;
            const std::string path = PngPath(o, t);
            Compose(screen, form, frame);
            try {
                WritePng(path, frame);
            } catch (const Exception& e) {
                std::fprintf(stderr, "saver-render: %s\n", e.what());
                status = 1;
                break;
            }
        }
        run.Close();
        reportErrors();
    }
    if (!linkFolder.empty()) fs::remove_all(linkFolder, ec);
    if (stopSignal) {
        std::fprintf(stderr, "saver-render: stopped (%s); nothing left half-written\n", strsignal(stopSignal));
        return 128 + stopSignal;
    }
    return status;
}
