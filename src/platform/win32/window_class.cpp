#include "platform/win32/window_class.h"

namespace saver {

bool RegisterWindowClass(const WindowClass& c) {
    WNDCLASSA wc{};
    wc.style = c.style;
    wc.lpfnWndProc = c.procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = c.icon;
    wc.hCursor = c.cursor;
    wc.hbrBackground = c.background;
    wc.lpszClassName = c.name;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace saver
