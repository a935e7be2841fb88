#include "ports/win32/window_class.h"

#include "base/unicode.h"

namespace saver {

namespace {
// Everything but the name, which each kind of class spells its own way.
template <class Class>
Class Described(const WindowClass& c) {
    Class wc{};
    wc.style = c.style;
    wc.lpfnWndProc = c.procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = c.icon;
    wc.hCursor = c.cursor;
    wc.hbrBackground = c.background;
    return wc;
}
}  // namespace

bool RegisterWindowClass(const WindowClass& c) {
    bool registered;
    if (c.wide) {
        const WideString name = WideOf(c.name);
        WNDCLASSW wc = Described<WNDCLASSW>(c);
        wc.lpszClassName = name.c_str();
        registered = RegisterClassW(&wc) != 0;
    } else {
        WNDCLASSA wc = Described<WNDCLASSA>(c);
        wc.lpszClassName = c.name;
        registered = RegisterClassA(&wc) != 0;
    }
    return registered || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace saver
