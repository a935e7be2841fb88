#pragma once
// The user's XScreenSaver settings file: a saver added as a hack to its programs
// list, and taken out again.
#include <string>

namespace saver {

// Adds (or replaces) the entry that runs command under the name title to the
// "programs:" list of the settings text, first in the list; a text without the list
// gets one. Entries of other programs stay as they were.
std::string WithHack(const std::string& settings, const std::string& title, const std::string& command);

// The settings text without the entries of that name; found tells whether there
// were any. Everything else stays as it was.
std::string WithoutHack(const std::string& settings, const std::string& title, bool& found);

// The command line that XScreenSaver runs the saver with: the player's path bare,
// as XScreenSaver takes everything before the first space for the program it looks
// for (a quoted path counts as not installed), and the saver's path quoted for the
// shell. Empty, with the reason in problem, when the player's path cannot be
// written bare or either path holds what the settings file cannot hold.
std::string HackCommand(const std::string& player, const std::string& saver, std::string& problem);

// The entry as the settings file holds it: XScreenSaver reads a backslash there as
// the escape of the next character.
std::string EscapedForSettings(const std::string& text);

// The settings file's text, "" for a file that is not there yet; false, with the
// reason in problem, when it cannot be read.
bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem);
// Replaces the file whole through a temporary file beside it, so that a failure
// leaves it as it was; false, with the reason in problem, when that fails.
bool WriteSettingsFile(const std::string& path, const std::string& text, std::string& problem);

// The text in single quotes for the shell that XScreenSaver runs a hack with.
std::string ShellQuoted(const std::string& text);

}  // namespace saver
