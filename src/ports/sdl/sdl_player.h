#pragma once
// The saver form's window on SDL in the native player's three ways: a window of its
// own, full screen over every monitor (ended by input, as on Windows), or inside a
// window of another program (XScreenSaver's, which ends the player itself).
#include <cstdint>
#include <string>

#include "platform/saver_form_host.h"
#include "platform/registry.h"
#include "ports/sdl/sdl_loop.h"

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

// Makes the window, shows the form in it and runs the loop until the run ends; the
// form's FormDestroy has run when it returns. registry gives the mouse threshold.
// Returns 0, or 1 (with the reason on standard error) when no window could be made.
int PlaySaverForm(SaverFormHost& form, SdlLoop& loop, Registry& registry, const PlayOptions& options);

}  // namespace saver
