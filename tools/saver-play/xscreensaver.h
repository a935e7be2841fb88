#pragma once
// The user's XScreenSaver settings file: a saver added as a hack to its programs list.
#include <string>

namespace saver {

// Adds (or replaces) the entry that runs command under the name title to the
// "programs:" list of the settings text, first in the list; a text without the list
// gets one. Entries of other programs stay as they were.
std::string WithHack(const std::string& settings, const std::string& title, const std::string& command);

// The text in single quotes for the shell that XScreenSaver runs a hack with.
std::string ShellQuoted(const std::string& text);

}  // namespace saver
