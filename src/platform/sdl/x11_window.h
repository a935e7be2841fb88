#pragma once
// What SDL leaves out for a window of another program on X: the root window to draw
// on, and the exposures of such a window.
#include <SDL.h>

#include <cstdint>

namespace saver {

// The root window of the X display, for "-root" without XScreenSaver's window; 0 when
// the display cannot be opened.
std::uint64_t X11RootWindow();

// SDL asks no events of a window it did not make: without its exposures, what a
// window of another program uncovers would never be drawn again. Asks for them on
// SDL's own connection, so that they come as SDL_WINDOWEVENT_EXPOSED.
void SelectExposures(SDL_Window* window);

}  // namespace saver
