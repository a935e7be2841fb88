#pragma once
// A run of the player: the saver's form on SDL with the native port's parts.
#include <memory>
#include <string>

#include "ports/sdl/file_registry.h"
#include "ports/sdl/sdl_player.h"

namespace saver {

// The user's registry; null, with the reason told, when the file is there but cannot
// be taken (it is then left as it is).
std::unique_ptr<FileRegistry> OpenRegistry();

// Plays the saver file at path (absolute, checked to be a saver) in the place that
// options name; returns the exit status.
int PlaySaver(const std::string& path, PlayOptions options);

}  // namespace saver
