/*
 * Keeps watch on one window of another program and asks the X server about windows, the root and
 * the monitors. WatchHostWindow stores the id and clears the gone flag; the flag is then raised by
 * OnXError, when an error names that id, or by IsHostWindowDestroyed, when SDL hands over its
 * DestroyNotify. The second way needs SelectExposures to have run on the window. Queries that take
 * an SDL window use SDL's connection; the others open and close their own.
 */
#include "ports/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <atomic>

namespace saver {

namespace {

std::atomic<std::uint64_t> watchedWindow{0};
std::atomic<bool> hostGone{false};
XErrorHandler previousHandler = nullptr;

void MarkGone() {
    // exchange returns the old value, so of several errors about the window only the first queues
    // a quit, and none does once IsHostWindowDestroyed has raised the flag.
    if (hostGone.exchange(true)) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

int OnXError(Display* display, XErrorEvent* error) {
    const std::uint64_t watched = watchedWindow.load();
    if (watched != 0 && error->resourceid == watched) {
        MarkGone();
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void CatchX11Errors() {
    // Installed once only: a second XSetErrorHandler would return OnXError itself, which would
    // then call itself without end on an unrelated error.
    if (!previousHandler) previousHandler = XSetErrorHandler(OnXError);
}

void WatchHostWindow(std::uint64_t window) {
    watchedWindow = window;
    hostGone = false;
}

bool HostWindowGone() { return hostGone.load(); }

bool X11WindowExists(std::uint64_t window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XWindowAttributes attributes;
    // An error about a watched window only marks it gone.
    const bool exists = XGetWindowAttributes(display, Window(window), &attributes) != 0;
    XCloseDisplay(display);
    return exists;
}

bool IsHostWindowDestroyed(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify || x.xdestroywindow.window != Window(watchedWindow.load())) return false;
    hostGone = true;
    return true;
}

std::uint64_t X11RootWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const std::uint64_t root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

void SelectExposures(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Another client's own selection of events stays as it is; several may ask for these.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
    // XSelectInput replaces this client's whole mask for the window, so the events already
    // selected on this connection are kept by adding them in.
    XSelectInput(info.info.x11.display, info.info.x11.window,
                 attributes.your_event_mask | ExposureMask | StructureNotifyMask);
    // Its destruction comes among the structure events, which SDL passes on as they are.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    XFlush(info.info.x11.display);
}

bool X11WindowArea(SDL_Window* window, TRect& area) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's origin is translated
    // to the root instead: 800 by 600 at 100, 50 gives 100, 50, 900, 650.
    if (!XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &x, &y, &child)) return false;
    area = Rect(x, y, x + attributes.width, y + attributes.height);
    return true;
}

std::vector<MonitorArea> X11Monitors() {
    std::vector<MonitorArea> monitors;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return monitors;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // XRRGetMonitors needs RandR 1.5: a server with 1.4 leaves the list empty, 1.5 and 2.0 pass.
    if (XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        if (XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count)) {
            for (int i = 0; i < count; ++i) {
                const XRRMonitorInfo& m = list[i];
                monitors.push_back({Rect(m.x, m.y, m.x + m.width, m.y + m.height), m.primary != 0});
            }
            XRRFreeMonitors(list);
        }
    }
    XCloseDisplay(display);
    return monitors;
}

}  // namespace saver
