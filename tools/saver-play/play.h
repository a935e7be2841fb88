#pragma once
// A run of the player: the saver's form on SDL with the native port's parts.
#include <string>

#include "ports/sdl/sdl_player.h"

namespace saver {

// Plays the saver file at path (absolute, checked to be a saver) in the place that
// options name; returns the exit status.
int PlaySaver(const std::string& path, PlayOptions options);

}  // namespace saver
