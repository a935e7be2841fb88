#pragma once
// A window's client area as the surface a form draws on. The window's class must
// have CS_OWNDC: the device context is taken once and kept.
#include <windows.h>

#include "platform/screen.h"

namespace saver {

// A 32-bit bitmap's top-down rows in one SetDIBitsToDevice at the device context's
// origin, straight from the bitmap; a bitmap of another format or an empty one draws
// nothing.
void DrawBitmap(HDC dc, const TBitmap& bitmap);

class Win32Screen : public Screen {
public:
    explicit Win32Screen(HWND window);
    ~Win32Screen() override;
    Win32Screen(const Win32Screen&) = delete;
    Win32Screen& operator=(const Win32Screen&) = delete;

    int Width() const override;
    int Height() const override;
    int ColorCount() const override;
    // DrawBitmap on the window.
    void Present(const TBitmap& frame) override;
    // A Win32Panel on the window.
    std::unique_ptr<TPanel> CreatePanel() override;

    HDC DeviceContext() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace saver
