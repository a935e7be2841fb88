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

// Takes X errors for the process before SDL's connection opens: an error about the
// watched window (it does not exist, or it has gone) is ours to tell, instead of
// Xlib's default handler ending the program with its own words. It asks the loop to
// end with an SDL_QUIT. Every other error goes on to the handler before.
void CatchX11Errors();
// The window of another program that the run draws into; 0 for none.
void WatchHostWindow(std::uint64_t window);
// Whether the watched window has gone (an X error about it, or its DestroyNotify).
bool HostWindowGone();
// Whether the X window exists now, asked on a connection of its own.
bool X11WindowExists(std::uint64_t window);
// Whether the event is the watched window's destruction (which HostWindowGone then
// tells); SelectExposures asks for it.
bool IsHostWindowDestroyed(const SDL_Event& event);

// SDL asks no events of a window it did not make: without its exposures, what a
// window of another program uncovers would never be drawn again, and a new size
// would go unseen. Asks for them on SDL's own connection, so that they come as
// SDL_WINDOWEVENT_EXPOSED and SDL_WINDOWEVENT_SIZE_CHANGED; its destruction comes as
// an SDL_SYSWMEVENT.
void SelectExposures(SDL_Window* window);

// The window's rectangle in root window coordinates (a child window's too); false
// when the window is not on X.
bool X11WindowArea(SDL_Window* window, TRect& area);

// The X server's monitors of RandR 1.5 (those that xrandr --setmonitor makes too,
// which SDL does not list), in root window coordinates with the primary flag; empty
// when the display cannot be opened or has no such monitors.
std::vector<MonitorArea> X11Monitors();

}  // namespace saver
