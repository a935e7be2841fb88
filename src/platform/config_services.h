#pragma once
// What a port gives the configuration dialog's form.
#include <string>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/screen_saver_system.h"

namespace saver {

struct ConfigServices {
    Registry& registry;  // root: the current user's part
    FileSystem& files;
    ScreenSaverSystem& system;
    std::string executablePath;  // the running saver file
};

}  // namespace saver
