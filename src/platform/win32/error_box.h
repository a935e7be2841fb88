#pragma once
// The application's standard error box: the error's text, an OK button, modal over
// the window that is active (disabled meanwhile, so input does not reach it).
#include <windows.h>

#include <string>

namespace saver {

void ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace saver
