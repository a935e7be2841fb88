#include "ports/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace saver {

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
    XSelectInput(info.info.x11.display, info.info.x11.window,
                 attributes.your_event_mask | ExposureMask | StructureNotifyMask);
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
