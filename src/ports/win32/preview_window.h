#pragma once
// The preview form inside a window of another program (the display settings'
// little monitor): a borderless child that fills the host's client area and
// follows its size. The run ends when the host window goes, or the host's process.
#include <windows.h>

#include <memory>

#include "config/f_preview.h"
#include "graphics/bitmap.h"
#include "ports/win32/win32_screen.h"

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
    void StartHostWatch();
    void StopHostWatch();
    static DWORD WINAPI WatchHost(void* self);

    const TPreviewForm& form_;
    HWND host_ = nullptr;
    HWND window_ = nullptr;
    std::unique_ptr<Win32Screen> screen_;
    TBitmap client_;  // painted again only when the size or the desktop colour changes
    COLORREF painted_ = CLR_INVALID;
    bool ending_ = false;
    // A thread of its own watches the host: the child's timers die with the host's
    // window, and a host that ends without destroying it leaves no message at all.
    HANDLE watch_ = nullptr;
    HANDLE stopWatch_ = nullptr;
    HANDLE hostProcess_ = nullptr;
    DWORD loopThread_ = 0;
};

}  // namespace saver
