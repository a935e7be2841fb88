// saver-play: plays a saver file natively on Linux through SDL2.
//   saver-play SAVER [--window WxH]       in a window of its own (800x600)
//   saver-play SAVER --fullscreen         over every monitor; input ends it
//   saver-play SAVER --window-id ID       inside an X window (also XSCREENSAVER_WINDOW,
//   saver-play SAVER -root                or the root window), until SIGTERM
//   ... --size WxH                        the show laid out at that size, not at the
//                                         size of the monitor the window is on
//   saver-play --install-xscreensaver SAVER    adds it to ~/.xscreensaver's programs
//   saver-play --uninstall-xscreensaver SAVER  takes it out again
//   saver-play --config SAVER [NAME=VALUE]...  the saver's choices: shows them, or
//                                         sets them (logo=N speed= hstep= vstep=
//                                         fullscreen= mute=) as its dialog's OK does
// The user's overrides live in $XDG_CONFIG_HOME/saver-play/registry.
// This file reads the command line; the SDL port assembles the run (PlaySaver).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/integer.h"
#include "cli/tool_help.h"
#include "package/package.h"
#include "ports/sdl/file_registry.h"
#include "ports/sdl/sdl_player.h"
#include "ports/sdl/x11_window.h"
#include "config_terminal.h"
#include "saver_file.h"
#include "xscreensaver.h"

namespace fs = std::filesystem;
using namespace saver;

namespace {

constexpr const char* kUsage =
    "usage: saver-play SAVER [--window WxH | --fullscreen | --window-id ID | -root] [--size WxH]\n"
    "       saver-play --install-xscreensaver SAVER | --uninstall-xscreensaver SAVER\n"
    "       saver-play --config SAVER [logo=N] [speed=V] [hstep=V] [vstep=V] [fullscreen=0|1] [mute=0|1]...\n";

constexpr const char* kHelp =
    "usage: saver-play SAVER [--window WxH | --fullscreen | --window-id ID | -root] [--size WxH]\n"
    "       saver-play --install-xscreensaver SAVER | --uninstall-xscreensaver SAVER\n"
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
    "  --size WxH         Lay the show out at W x H pixels instead of the size of the monitor\n"
    "                     that the window is on; it is drawn made small into the window.\n"
    "                     Example: saver-play Holiday.scr --window 640x360 --size 1280x720\n"
    "  --install-xscreensaver SAVER  Add SAVER first to the programs of ~/.xscreensaver (once).\n"
    "                     Example: saver-play --install-xscreensaver ~/Holiday.scr\n"
    "  --uninstall-xscreensaver SAVER  Take SAVER out of the programs of ~/.xscreensaver.\n"
    "                     Example: saver-play --uninstall-xscreensaver ~/Holiday.scr\n"
    "  --config           List the choices that SAVER's dialog offers, or set the NAME=VALUE\n"
    "                     choices given after it as the dialog's OK does.\n"
    "                     Example: saver-play --config Holiday.scr logo=1 speed=50 mute=1\n"
    "  -h, --help         Print this help and exit.\n"
    "                     Example: saver-play --help\n"
    "  --version          Print saver-play's version and exit.\n"
    "                     Example: saver-play --version\n"
    "\n"
    "Exit status: 0 when the show ran and ended, or the choices were listed or saved; 1 when\n"
    "the file is no saver, it cannot play (no display) or a choice is refused (nothing is\n"
    "saved then); 2 for a wrong command line. See saver-play(1).\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "saver-play: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

int Fail(const std::string& problem) {
    std::fprintf(stderr, "saver-play: %s\n", problem.c_str());
    return 1;
}

// One line naming the file and why it is none; "" for a saver.
std::string NoSaver(const std::string& path) {
    const std::string why = WhyNoSaver(path);
    return why.empty() ? why : path + " is no saver: it " + why;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && TryStrToInt(text.substr(0, x), w) && TryStrToInt(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 16384 && h <= 16384;
}

// A window id as XScreenSaver and xwininfo write it: decimal or 0x hexadecimal digits
// alone (no sign, no space), not 0, within the 32 bits of an X id.
bool ParseWindowId(const std::string& text, std::uint64_t& id) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 10) return false;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0) return false;
        value = value * (hex ? 16 : 10) + std::uint64_t(digit);
    }
    if (value == 0 || value > 0xFFFFFFFFu) return false;
    id = value;
    return true;
}

// The user's registry; null, with the reason told, when the file is there but cannot
// be taken (it is then left as it is).
std::unique_ptr<FileRegistry> OpenRegistry() {
    try {
        return std::make_unique<FileRegistry>(FileRegistry::DefaultPath());
    } catch (const Exception& e) {
        std::fprintf(stderr, "saver-play: %s; it is left as it is\n", e.what());
        return nullptr;
    }
}

std::string SelfPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("saver-play") : self.string();
}

std::string SettingsPath() {
    return (fs::path(std::getenv("HOME") ? std::getenv("HOME") : ".") / ".xscreensaver").string();
}

int InstallXScreenSaver(const std::string& saver) {
    if (const std::string problem = NoSaver(saver); !problem.empty()) return Fail(problem);
    const std::string path = fs::absolute(saver).lexically_normal().string();
    const std::string title = ShownSaverName(path);
    std::string problem;
    if (title.find('"') != std::string::npos)
        return Fail("the saver's name " + title + " holds a \", which XScreenSaver's list cannot show");
    const std::string command = HackCommand(SelfPath(), path, problem);
    if (command.empty()) return Fail(problem);
    const std::string settings = SettingsPath();
    std::string text;
    if (!ReadSettingsFile(settings, text, problem) ||
        !WriteSettingsFile(settings, WithHack(text, title, command), problem))
        return Fail(problem);
    std::printf("saver-play: %s is a hack in %s\n", title.c_str(), settings.c_str());
    return 0;
}

// By the saver's name, as it was installed: the file itself may be gone.
int UninstallXScreenSaver(const std::string& saver) {
    const std::string title = ShownSaverName(saver);
    const std::string settings = SettingsPath();
    std::string text;
    std::string problem;
    if (!ReadSettingsFile(settings, text, problem)) return Fail(problem);
    bool found = false;
    const std::string updated = WithoutHack(text, title, found);
    if (!found) return Fail(title + " is no hack in " + settings);
    if (!WriteSettingsFile(settings, updated, problem)) return Fail(problem);
    std::printf("saver-play: %s is no longer a hack in %s\n", title.c_str(), settings.c_str());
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
    std::string uninstall;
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
        } else if (a == "--size") {
            if (!hasNext || !ParseSize(argv[++i], options.ShowWidth, options.ShowHeight))
                return Usage("--size needs WxH");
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
        } else if (a == "--uninstall-xscreensaver") {
            if (!hasNext) return Usage("--uninstall-xscreensaver needs a saver file");
            uninstall = argv[++i];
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
    const bool sized = options.ShowWidth > 0;
    if (!install.empty() || !uninstall.empty()) {
        if (!saverFile.empty() || placeGiven || sized || config || (!install.empty() && !uninstall.empty()))
            return Usage("--install-xscreensaver and --uninstall-xscreensaver take the saver file alone");
        return install.empty() ? UninstallXScreenSaver(uninstall) : InstallXScreenSaver(install);
    }
    if (saverFile.empty()) return Usage("no saver file");
    if (config && (placeGiven || sized)) return Usage("--config takes the saver file and settings only");
    if (const std::string problem = NoSaver(saverFile); !problem.empty()) return Fail(problem);
    const std::string path = fs::absolute(saverFile).string();
    if (config) {
        const std::unique_ptr<FileRegistry> registry = OpenRegistry();
        if (!registry) return 1;
        SetAsideMistyped(*registry, SaverNameOf(path), stderr);
        const int status = RunConfig(path, *registry, settings, stdout, stderr);
        // The failure of a save that no write raised (a key made alone) counts too.
        if (!registry->SaveError().empty()) {
            std::fprintf(stderr, "saver-play: %s\n", registry->SaveError().c_str());
            return 1;
        }
        return status;
    }

    // XScreenSaver names its window in the environment and passes "-root".
    if (options.Place == PlayPlace::HostWindow && options.HostWindow == 0) {
        const char* given = std::getenv("XSCREENSAVER_WINDOW");
        if (given && !ParseWindowId(given, options.HostWindow)) return Usage("XSCREENSAVER_WINDOW is no window id");
        if (!given && root && (options.HostWindow = X11RootWindow()) == 0) return Usage("no X display");
    }
    options.Title = ShownSaverName(path);
    const std::unique_ptr<FileRegistry> registry = OpenRegistry();
    if (!registry) return 1;
    return PlaySaver(path, *registry, options);
}
