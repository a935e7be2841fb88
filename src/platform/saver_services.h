#pragma once
// What a port gives the saver form: the registry, the files, the running saver file,
// the event loop and the media players.
#include <string>

#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/media_player.h"
#include "platform/registry.h"

namespace saver {

struct SaverServices {
    Registry& registry;  // root: the current user's part
    FileSystem& files;
    std::string executablePath;  // the running saver file
    EventLoop& loop;
    MediaPlayerFactory* media = nullptr;  // none: the saver plays no sound or video
};

}  // namespace saver
