#pragma once
// saver-play --config: the configuration dialog's logic on the terminal. The dialog
// runs over plain controls; the settings given act as the user on them and OK saves
// them, through the same registry as the player's.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/memory_registry.h"
#include "platform/registry.h"

namespace saver {

// settings are NAME=VALUE, applied in order: "logo=N" (from 1) picks the logo (or
// the video) that "speed", "hstep" and "vstep" then set; "fullscreen" and "mute" are
// 0 or 1. Without settings nothing is saved. Prints the choices that the saver
// offers, as they are then, to out. Returns 0, or 1 with the reason on err.
int RunConfig(const std::string& saverPath, Registry& registry, const std::vector<std::string>& settings,
              std::FILE* out, std::FILE* err);

// The user's values of this saver that the dialog reads as numbers but that the
// registry holds as text (say BgFullScreen="yes"): each is named on err and set
// aside, so that the saver's own value shows and a setting writes a number instead.
void SetAsideMistyped(MemoryRegistry& registry, const std::string& saverName, std::FILE* err);

}  // namespace saver
