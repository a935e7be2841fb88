#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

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
    XSelectInput(info.info.x11.display, info.info.x11.window, attributes.your_event_mask | ExposureMask);
    XFlush(info.info.x11.display);
}

}  // namespace saver
