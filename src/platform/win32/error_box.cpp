#include "platform/win32/error_box.h"

namespace saver {

void ShowErrorBox(const std::string& title, const std::string& text) {
    // Owned by the active window, so that it lies above a topmost saver window.
    MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace saver
