#pragma once
// The saver form's window on SDL in the native player's three ways: a window of its
// own, full screen over every monitor (ended by input, as on Windows), or inside a
// window of another program (XScreenSaver's, which ends the player itself).
#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace saver {

enum class PlayPlace { Window, FullScreen, HostWindow };

struct PlayOptions {
    PlayPlace Place = PlayPlace::Window;
    std::string Title;
    int Width = 800;  // a window's size at the start
    int Height = 600;
    // The size the show is laid out at, scaled into the window; 0 for the size of
    // the monitor that the window is on.
    int ShowWidth = 0;
    int ShowHeight = 0;
    std::uint64_t HostWindow = 0;  // the X window to draw into
};

// Initialises SDL's video for the place (call before anything else of SDL). False,
// with the reason in error, when there is no display.
bool StartSdl(PlayPlace place, std::string& error);

// Initialises SDL's audio after StartSdl when a sound output opens. False, with the
// reason in problem, when none does: the show then plays silent, its tracks ending
// at once, and no output is looked for again.
bool StartSound(std::string& problem);

// Plays the saver file at path (absolute, checked to be a saver) in the place that
// options name: SDL started, the port's parts (registry, the runtime's files, the
// loop, the players) put together by host/ into the form, the window made and the
// loop run until the run ends. Returns the exit status: 0, or 1 (with the reason on
// standard error) when there is no display or no window, or the host window went.
int PlaySaver(const std::string& path, Registry& registry, const PlayOptions& options);

}  // namespace saver
