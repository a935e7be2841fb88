#include "platform/sdl/x11_root.h"

#include <X11/Xlib.h>

namespace saver {

std::uint64_t X11RootWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const std::uint64_t root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

}  // namespace saver
