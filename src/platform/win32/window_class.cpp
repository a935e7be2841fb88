#include "platform/win32/window_class.h"

#include "base/unicode.h"

namespace saver {

bool RegisterWindowClass(const WindowClass& c) {
    if (c.wide) {
        const WideString name = WideOf(c.name);
        WNDCLASSW wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hIcon = c.icon;
        wc.hCursor = c.cursor;
        wc.hbrBackground = c.background;
        wc.lpszClassName = name.c_str();
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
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
