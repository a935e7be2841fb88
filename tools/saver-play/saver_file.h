#pragma once
// What the player asks of a file before it opens a window for it.
#include <string>

namespace saver {

// Why the file is no saver that the player can play, in a few words after its name
// ("is empty", "holds no saver package ..."); empty when it holds a package: an
// index behind the engine with a settings block inside the file. Reads the index
// block only.
std::string WhyNoSaver(const std::string& path);

// The saver's name as the player shows it: the file's name without its folder and
// without a final ".scr" in any letter case ("Holiday" stays "Holiday").
std::string ShownSaverName(const std::string& path);

}  // namespace saver
