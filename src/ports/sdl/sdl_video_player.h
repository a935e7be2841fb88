#pragma once
// The video of the native player: a file decoded with FFmpeg's libraries on the
// main loop's clock, its frames shown in a panel (the panel is the display window).
#include "platform/event_loop.h"
#include "platform/media_player.h"

namespace saver {

// A player that opens video files only; ends are reported through loop.
MediaPlayerPtr CreateVideoPlayer(EventLoop& loop);

}  // namespace saver
