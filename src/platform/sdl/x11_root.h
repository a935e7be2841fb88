#pragma once
// The root window of the X display, for "-root" without XScreenSaver's window.
#include <cstdint>

namespace saver {

// 0 when the display cannot be opened.
std::uint64_t X11RootWindow();

}  // namespace saver
