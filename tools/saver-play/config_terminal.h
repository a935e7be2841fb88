#pragma once
// saver-play --config: the configuration dialog's logic on the terminal. The dialog
// runs over plain controls; the settings given act as the user on them and OK saves
// them, through the same registry as the player's.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace saver {

// settings are NAME=VALUE, applied in order: "logo=N" (from 1) picks the logo (or
// the video) that "speed", "hstep" and "vstep" then set; "fullscreen" and "mute" are
// 0 or 1. Without settings nothing is saved. Prints the choices that the saver
// offers, as they are then, to out. Returns 0, or 1 with the reason on err.
int RunConfig(const std::string& saverPath, Registry& registry, const std::vector<std::string>& settings,
              std::FILE* out, std::FILE* err);

}  // namespace saver
