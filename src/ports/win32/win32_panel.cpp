/*
 * Gives a panel a black child window that follows the bounds and visibility set on the base. The
 * child starts hidden and without size; if it can't be made, only the base is updated.
 */
#include "ports/win32/win32_panel.h"

#include "ports/win32/window_class.h"

namespace saver {

namespace {

const char* const kClassName = "SaverPanel";

}  // namespace

Win32Panel::Win32Panel(HWND parent) {
    RegisterWindowClass({kClassName, DefWindowProcA, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))});
    window_ = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
}

Win32Panel::~Win32Panel() {
    // A destroyed parent takes its children along, so the window may be gone already.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

void Win32Panel::SetBounds(int left, int top, int width, int height) {
    TPanel::SetBounds(left, top, width, height);
    if (window_) MoveWindow(window_, left, top, width, height, TRUE);
}

void Win32Panel::SetVisible(bool visible) {
    TPanel::SetVisible(visible);
    // Shown without being activated.
    if (window_) ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

}  // namespace saver
