#pragma once
// The preview form inside a window of another program (the display settings'
// little monitor): a borderless child that fills the host's client area and
// follows its size. The run ends when the host window goes.
#include <windows.h>

#include <memory>

#include "config/f_preview.h"
#include "graphics/bitmap.h"
#include "platform/win32/win32_screen.h"

namespace saver {

class PreviewWindow {
public:
    explicit PreviewWindow(const TPreviewForm& form) : form_(form) {}
    ~PreviewWindow() { Destroy(); }
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // False when the child cannot be made (the host went meanwhile).
    bool Show(HWND host);
    void Destroy();

    HWND Handle() const { return window_; }

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void FollowHost();

    const TPreviewForm& form_;
    HWND host_ = nullptr;
    HWND window_ = nullptr;
    std::unique_ptr<Win32Screen> screen_;
    TBitmap client_;  // painted again only when the size or the desktop colour changes
    COLORREF painted_ = CLR_INVALID;
    bool ending_ = false;
};

}  // namespace saver
