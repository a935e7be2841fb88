#pragma once
// What SDL leaves out on X: the root window to draw on, the exposures of a window of
// another program, and the server's monitors.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "framework/monitor_cover.h"

namespace saver {

// The root window of the X display, for "-root" without XScreenSaver's window; 0 when
// the display cannot be opened.
std::uint64_t X11RootWindow();

// SDL asks no events of a window it did not make: without its exposures, what a
// window of another program uncovers would never be drawn again, and a new size
// would go unseen. Asks for them on SDL's own connection, so that they come as
// SDL_WINDOWEVENT_EXPOSED and SDL_WINDOWEVENT_SIZE_CHANGED.
void SelectExposures(SDL_Window* window);

// The window's rectangle in root window coordinates (a child window's too); false
// when the window is not on X.
bool X11WindowArea(SDL_Window* window, TRect& area);

// The X server's monitors of RandR 1.5 (those that xrandr --setmonitor makes too,
// which SDL does not list), in root window coordinates with the primary flag; empty
// when the display cannot be opened or has no such monitors.
std::vector<MonitorArea> X11Monitors();

}  // namespace saver
