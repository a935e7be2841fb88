#pragma once
// A window class of the program's own module, registered on first use.
#include <windows.h>

namespace saver {

struct WindowClass {
    const char* name;
    WNDPROC procedure = DefWindowProcA;
    HBRUSH background = nullptr;  // none: the window paints every pixel itself
    HCURSOR cursor = nullptr;     // none: no pointer over the window
    UINT style = 0;
    HICON icon = nullptr;
    bool wide = false;  // a window whose texts may lie outside the code page
};

// True when the module has the class: registered now, or before under that name.
bool RegisterWindowClass(const WindowClass& c);

}  // namespace saver
