// saver-play: plays a saver file natively on Linux through SDL2.
//   saver-play SAVER [--window WxH]       in a window of its own (800x600)
//   saver-play SAVER --fullscreen         over every monitor; input ends it
//   saver-play SAVER --window-id ID       inside an X window (also XSCREENSAVER_WINDOW,
//   saver-play SAVER -root                or the root window), until SIGTERM
//   saver-play --install-xscreensaver SAVER  adds it to ~/.xscreensaver's programs
//   saver-play --config SAVER [NAME=VALUE]...  the saver's choices: shows them, or
//                                         sets them (logo=N speed= hstep= vstep=
//                                         fullscreen= mute=) as its dialog's OK does
// The user's overrides live in $XDG_CONFIG_HOME/saver-play/registry.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/integer.h"
#include "cli/tool_help.h"
#include "package/package.h"
#include "ports/sdl/file_registry.h"
#include "ports/sdl/sdl_loop.h"
#include "ports/sdl/sdl_media_player.h"
#include "ports/sdl/sdl_player.h"
#include "ports/sdl/x11_window.h"
#include "runtime/std_files.h"
#include "saver/f_saver.h"
#include "config_terminal.h"
#include "xscreensaver.h"

namespace fs = std::filesystem;
using namespace saver;

namespace {

constexpr const char* kUsage =
    "usage: saver-play SAVER [--window WxH | --fullscreen | --window-id ID | -root]\n"
    "       saver-play --install-xscreensaver SAVER\n"
    "       saver-play --config SAVER [logo=N] [speed=V] [hstep=V] [vstep=V] [fullscreen=0|1] [mute=0|1]...\n";

constexpr const char* kHelp =
    "usage: saver-play SAVER [--window WxH | --fullscreen | --window-id ID | -root]\n"
    "       saver-play --install-xscreensaver SAVER\n"
    "       saver-play --config SAVER [logo=N] [speed=V] [hstep=V] [vstep=V] [fullscreen=0|1] [mute=0|1]...\n"
    "\n"
    "Plays the saver file SAVER natively through SDL2 on X11, without Wine: in a window of\n"
    "its own (800x600, resizable) unless an option says where. The user's choices live in\n"
    "$XDG_CONFIG_HOME/saver-play/registry (else ~/.config/saver-play/registry).\n"
    "\n"
    "Options:\n"
    "  --window WxH       Play in a window of its own of W x H pixels.\n"
    "                     Example: saver-play Holiday.scr --window 1280x720\n"
    "  --fullscreen       Play on the primary monitor, the others black; a key, a click or a\n"
    "                     movement beyond the mouse threshold ends it.\n"
    "                     Example: saver-play Holiday.scr --fullscreen\n"
    "  --window-id ID     Play inside the X window ID of another program (decimal or 0x hex),\n"
    "                     until SIGTERM.\n"
    "                     Example: saver-play Holiday.scr --window-id 0x3a00007\n"
    "  -root, --root      Play in the window that XSCREENSAVER_WINDOW names, else in the root\n"
    "                     window, until SIGTERM: how XScreenSaver runs a hack.\n"
    "                     Example: saver-play Holiday.scr -root\n"
    "  --install-xscreensaver SAVER  Add SAVER first to the programs of ~/.xscreensaver (once).\n"
    "                     Example: saver-play --install-xscreensaver ~/Holiday.scr\n"
    "  --config           List the choices that SAVER's dialog offers, or set the NAME=VALUE\n"
    "                     choices given after it as the dialog's OK does.\n"
    "                     Example: saver-play --config Holiday.scr logo=1 speed=50 mute=1\n"
    "  -h, --help         Print this help and exit.\n"
    "                     Example: saver-play --help\n"
    "  --version          Print saver-play's version and exit.\n"
    "                     Example: saver-play --version\n"
    "\n"
    "Exit status: 0 when the show ran and ended, or the choices were listed or saved; 1 when\n"
    "it cannot play (no display) or a choice is refused (nothing is saved then); 2 for a\n"
    "wrong command line. See saver-play(1).\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "saver-play: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && TryStrToInt(text.substr(0, x), w) && TryStrToInt(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 16384 && h <= 16384;
}

// A window id as XScreenSaver and xwininfo write it: decimal or 0x hexadecimal.
bool ParseWindowId(const std::string& text, std::uint64_t& id) {
    if (text.empty()) return false;
    char* end = nullptr;
    id = std::strtoull(text.c_str(), &end, 0);
    return *end == '\0' && id != 0;
}

std::string SelfPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("saver-play") : self.string();
}

int InstallXScreenSaver(const std::string& saver) {
    const fs::path settings = fs::path(std::getenv("HOME") ? std::getenv("HOME") : ".") / ".xscreensaver";
    std::string text;
    if (std::ifstream in(settings); in) {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string path = fs::absolute(saver).string();
    const std::string command = ShellQuoted(SelfPath()) + " " + ShellQuoted(path) + " -root";
    const std::string updated = WithHack(text, SaverNameOf(path), command);
    const fs::path temp = settings.string() + ".saver-play";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << updated;
        if (!out.flush()) return Usage("cannot write " + temp.string());
    }
    std::error_code ec;
    fs::rename(temp, settings, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Usage("cannot write " + settings.string());
    }
    std::printf("saver-play: %s is a hack in %s\n", SaverNameOf(path).c_str(), settings.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = cli::AnswerHelpOrVersion(argc, argv, "saver-play", kHelp); status >= 0) return status;
    std::string saverFile;
    PlayOptions options;
    bool placeGiven = false;
    bool root = false;
    std::string install;
    bool config = false;
    std::vector<std::string> settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasNext = i + 1 < argc;
        auto place = [&](PlayPlace p) {
            if (placeGiven && options.Place != p) return false;
            placeGiven = true;
            options.Place = p;
            return true;
        };
        if (a == "--fullscreen") {
            if (!place(PlayPlace::FullScreen)) return Usage("one place only");
        } else if (a == "--window") {
            if (!hasNext || !ParseSize(argv[++i], options.Width, options.Height)) return Usage("--window needs WxH");
            if (!place(PlayPlace::Window)) return Usage("one place only");
        } else if (a == "--window-id") {
            if (!hasNext || !ParseWindowId(argv[++i], options.HostWindow))
                return Usage("--window-id needs an X window id");
            if (!place(PlayPlace::HostWindow)) return Usage("one place only");
        } else if (a == "-root" || a == "--root") {
            root = true;
            if (!place(PlayPlace::HostWindow)) return Usage("one place only");
        } else if (a == "--install-xscreensaver") {
            if (!hasNext) return Usage("--install-xscreensaver needs a saver file");
            install = argv[++i];
        } else if (a == "--config") {
            config = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option " + a);
        } else if (saverFile.empty()) {
            saverFile = a;
        } else if (config) {
            settings.push_back(a);
        } else {
            return Usage("one saver file only");
        }
    }
    if (!install.empty()) {
        if (!saverFile.empty() || placeGiven) return Usage("--install-xscreensaver takes the saver file alone");
        if (!fs::is_regular_file(install)) return Usage("no saver file " + install);
        return InstallXScreenSaver(install);
    }
    if (saverFile.empty()) return Usage("no saver file");
    if (!fs::is_regular_file(saverFile)) return Usage("no saver file " + saverFile);
    if (config) {
        if (placeGiven) return Usage("--config takes the saver file and settings only");
        FileRegistry registry(FileRegistry::DefaultPath());
        return RunConfig(fs::absolute(saverFile).string(), registry, settings, stdout, stderr);
    }

    // XScreenSaver names its window in the environment and passes "-root".
    if (options.Place == PlayPlace::HostWindow && options.HostWindow == 0) {
        const char* given = std::getenv("XSCREENSAVER_WINDOW");
        if (given && !ParseWindowId(given, options.HostWindow)) return Usage("XSCREENSAVER_WINDOW is no window id");
        if (!given && root && (options.HostWindow = X11RootWindow()) == 0) return Usage("no X display");
    }

    const std::string path = fs::absolute(saverFile).string();
    options.Title = SaverNameOf(path);
    std::string problem;
    if (!StartSdl(options.Place, problem)) {
        std::fprintf(stderr, "saver-play: no display: %s\n", problem.c_str());
        return 1;
    }
    int status = 0;
    {
        FileRegistry registry(FileRegistry::DefaultPath());
        StdFileSystem files;
        SdlLoop loop(options.Title);
        SdlMediaPlayers media(loop);
        SaverServices services{registry, files, path, loop, &media};
        TSaverForm form(services);
        status = PlaySaverForm(form, loop, registry, options);
    }
    SDL_Quit();
    return status;
}
