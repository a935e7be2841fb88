#include "ports/sdl/sdl_player.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/monitor_cover.h"
#include "framework/saver_input.h"
#include "host/saver_assembly.h"
#include "ports/sdl/sdl_loop.h"
#include "ports/sdl/sdl_media_player.h"
#include "ports/sdl/sdl_screen.h"
#include "ports/sdl/x11_window.h"
#include "runtime/std_files.h"

namespace saver {

bool StartSdl(PlayPlace place, std::string& error) {
    // Only a full-screen run stands for the screen saver; a window or a hack of
    // XScreenSaver leaves the system's blanking to the system.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, place == PlayPlace::FullScreen ? "0" : "1");
    // A full-screen run stays when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Before SDL's connection, so that SDL's own handler passes the errors on to ours.
    if (place == PlayPlace::HostWindow) CatchX11Errors();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool StartSound(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return false;
    }
    // One look for an output. The sound libraries write their own complaints to
    // standard error when there is none (ALSA eight lines an attempt): they go
    // nowhere while it looks, and without an output nothing looks again.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) problem = SDL_GetError();
    std::fflush(stderr);
    if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    if (device == 0) {
        // The players then count every track as ended at once.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_CloseAudioDevice(device);
    return true;
}

namespace {

class PlayerWindow {
public:
    PlayerWindow(SaverFormHost& form, SdlLoop& loop, const PlayOptions& options, int threshold)
        : form_(form), loop_(loop), options_(options), threshold_(threshold) {}
    ~PlayerWindow() {
        screen_.reset();
        others_.clear();
        if (waker_) SDL_DestroyWindow(waker_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool Make() {
        switch (options_.Place) {
        case PlayPlace::Window:
            window_ = SDL_CreateWindow(options_.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options_.Width, options_.Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
            break;
        case PlayPlace::FullScreen:
            MakeFullScreen();
            break;
        case PlayPlace::HostWindow:
            WatchHostWindow(options_.HostWindow);
            if (!X11WindowExists(options_.HostWindow)) {
                SDL_SetError("the X window 0x%llx does not exist",
                             static_cast<unsigned long long>(options_.HostWindow));
                return false;
            }
            window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(options_.HostWindow)));
            // SDL wakes its wait for events with a message to its newest window, and
            // a message to a window of another program goes to that program: the
            // newest window must be one of ours.
            if (window_)
                waker_ =
                    SDL_CreateWindow(options_.Title.c_str(), 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
            if (window_) SelectExposures(window_);
            break;
        }
        if (!window_) return false;
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) {
            SDL_SetError("the window has no size");
            return false;
        }
        // The show as on the monitor the window is on, made small in a window or a
        // preview, as Windows' preview shows the whole screen.
        if (options_.Place != PlayPlace::FullScreen) monitor_ = MonitorOf(Monitors(), WindowArea(window_));
        if (options_.ShowWidth > 0) {
            w = options_.ShowWidth;
            h = options_.ShowHeight;
        } else if (!monitor_.Empty()) {
            w = monitor_.Width();
            h = monitor_.Height();
        }
        screen_ = std::make_unique<SdlScreen>(window_, w, h);
        if (!screen_->Ok()) return false;
        if (options_.Place == PlayPlace::FullScreen) MakeCovers();
        return true;
    }

    void Play() {
        running_ = true;
        form_.FormShow(*screen_);
        loop_.Run([this](const SDL_Event& event) { OnEvent(event); });
        Close();
    }

private:
    // The show on the primary monitor, sized to it; black windows over what the
    // other monitors show beside it.
    void MakeFullScreen() {
        const FullScreenLayout layout = LayOutFullScreen(Monitors());
        if (layout.Show.Empty()) {
            SDL_SetError("no monitor");
            return;
        }
        // On a display of SDL's a window manager keeps the window full screen; a
        // monitor that SDL does not know gets a plain window of its size on top.
        const TRect& show = layout.Show;
        const Uint32 kind =
            IsSdlDisplay(show) ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
        // The monitor's size too: without a window manager that is what the window gets.
        window_ = SDL_CreateWindow(options_.Title.c_str(), show.Left, show.Top, show.Width(), show.Height(),
                                   kind | SDL_WINDOW_SHOWN);
        covers_ = layout.Covers;
        monitor_ = show;
    }

    // Black windows above the show, as on Windows (they never overlap it). After the
    // show's renderer, which may make its window anew, on top of whatever came before.
    void MakeCovers() {
        for (const TRect& r : covers_) {
            SDL_Window* black = SDL_CreateWindow(options_.Title.c_str(), r.Left, r.Top, r.Width(), r.Height(),
                                                 SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN);
            if (black) others_.push_back(std::make_unique<BlackWindow>(black));
        }
        SDL_ShowCursor(SDL_DISABLE);
        // Movement counts from where the pointer is now.
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        pointer_ = std::make_unique<PointerWatch>(threshold_, x, y);
    }

    // On X the server's RandR monitors, which SDL lists only where they are whole
    // outputs; else, or when the server has none, SDL's displays.
    static std::vector<MonitorArea> Monitors() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) {
            std::vector<MonitorArea> monitors = X11Monitors();
            if (!monitors.empty()) return monitors;
        }
        return SdlDisplays();
    }

    static std::vector<MonitorArea> SdlDisplays() {
        std::vector<MonitorArea> displays;
        const int count = SDL_GetNumVideoDisplays();
        for (int d = 0; d < count; ++d) {
            SDL_Rect r{};
            if (SDL_GetDisplayBounds(d, &r) == 0) displays.push_back({Rect(r.x, r.y, r.x + r.w, r.y + r.h), false});
        }
        return displays;
    }

    static TRect WindowArea(SDL_Window* window) {
        TRect area;
        if (X11WindowArea(window, area)) return area;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        return Rect(x, y, x + w, y + h);
    }

    static bool IsSdlDisplay(const TRect& area) {
        const std::vector<MonitorArea> displays = SdlDisplays();
        return std::any_of(displays.begin(), displays.end(), [&](const MonitorArea& d) { return d.Bounds == area; });
    }

    void OnEvent(const SDL_Event& event) {
        switch (event.type) {
        case SDL_SYSWMEVENT:
            if (IsHostWindowDestroyed(event)) Close();
            return;
        case SDL_QUIT:
            Close();
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Repaint(event.window.windowID);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) Close();
            return;
        default:
            break;
        }
        if (options_.Place != PlayPlace::FullScreen) return;
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
            Close();
            break;
        case SDL_MOUSEMOTION: {
            // The pointer's place on the screen. SDL's global pointer state is not
            // kept up to date without raw input events, so it is not asked again.
            int x = 0;
            int y = 0;
            SDL_GetWindowPosition(SDL_GetWindowFromID(event.motion.windowID), &x, &y);
            if (pointer_->MovedBeyond(x + event.motion.x, y + event.motion.y)) Close();
            break;
        }
        default:
            break;
        }
    }

    void Repaint(Uint32 windowId) {
        if (window_ && SDL_GetWindowID(window_) == windowId) {
            screen_->Repaint();
            return;
        }
        for (const auto& other : others_)
            if (SDL_GetWindowID(other->Window()) == windowId) other->Repaint();
    }

    // The form's FormDestroy once, and the loop's end.
    void Close() {
        if (!running_) return;
        running_ = false;
        form_.FormDestroy();
        loop_.Quit();
    }

    SaverFormHost& form_;
    SdlLoop& loop_;
    const PlayOptions& options_;
    int threshold_;
    SDL_Window* window_ = nullptr;
    SDL_Window* waker_ = nullptr;
    std::unique_ptr<SdlScreen> screen_;
    TRect monitor_;  // the monitor the show is laid out for
    std::vector<TRect> covers_;
    std::vector<std::unique_ptr<BlackWindow>> others_;
    std::unique_ptr<PointerWatch> pointer_;
    bool running_ = false;
};

// Makes the window, shows the form in it and runs the loop until the run ends; the
// form's FormDestroy has run when it returns. registry gives the mouse threshold.
int PlaySaverForm(SaverFormHost& form, SdlLoop& loop, Registry& registry, const PlayOptions& options) {
    PlayerWindow window(form, loop, options, ReadMouseThreshold(registry));
    if (!window.Make()) {
        std::fprintf(stderr, "%s: no window: %s\n", options.Title.c_str(), SDL_GetError());
        return 1;
    }
    window.Play();
    if (options.Place == PlayPlace::HostWindow && HostWindowGone()) {
        std::fprintf(stderr, "%s: the X window 0x%llx has gone\n", options.Title.c_str(),
                     static_cast<unsigned long long>(options.HostWindow));
        return 1;
    }
    return 0;
}

}  // namespace

int PlaySaver(const std::string& path, Registry& registry, const PlayOptions& options) {
    std::string problem;
    if (!StartSdl(options.Place, problem)) {
        std::fprintf(stderr, "saver-play: no display: %s\n", problem.c_str());
        return 1;
    }
    if (!StartSound(problem))
        std::fprintf(stderr, "saver-play: no sound output (%s); the show plays silent\n", problem.c_str());
    int status = 0;
    {
        StdFileSystem files;
        SdlLoop loop(options.Title);
        SdlMediaPlayers media(loop);
        SaverAssembly form(SaverServices{registry, files, path, loop, &media});
        status = PlaySaverForm(form, loop, registry, options);
    }
    SDL_Quit();
    return status;
}

}  // namespace saver
