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
// Only the part r of the bitmap, at the same place on the device context.
void DrawBitmap(HDC dc, const TBitmap& bitmap, const TRect& r);

class Win32Screen : public Screen {
public:
    explicit Win32Screen(HWND window);
    ~Win32Screen() override;
    Win32Screen(const Win32Screen&) = delete;
    Win32Screen& operator=(const Win32Screen&) = delete;

    int Width() const override;
    int Height() const override;
    int ColorCount() const override;
    // DrawBitmap on the window. The frame is kept for Repaint: it must stay alive
    // until another is presented or ForgetFrame is called.
    void Present(const TBitmap& frame) override;
    // DrawBitmap of each area; the frame is kept likewise.
    void Present(const TBitmap& frame, const TRect* areas, int count) override;
    // A Win32Panel on the window.
    std::unique_ptr<TPanel> CreatePanel() override;

    // What the window's paint message asks for: the area (client coordinates) from
    // the frame presented last, black where it has none. False when no frame was
    // presented (the window's own background stays).
    bool Repaint(HDC dc, const RECT& area) const;
    bool HasFrame() const { return shown_ != nullptr; }
    // The frame presented last is going: repaints draw nothing from it any more.
    void ForgetFrame() { shown_ = nullptr; }

private:
    HWND window_;
    HDC dc_;
    const TBitmap* shown_ = nullptr;
};

}  // namespace saver
