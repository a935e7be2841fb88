#include "platform/win32/win32_screen.h"

#include "platform/win32/win32_panel.h"

namespace saver {

Win32Screen::Win32Screen(HWND window) : window_(window), dc_(GetDC(window)) {
    BITMAPINFOHEADER& h = info_.bmiHeader;
    h.biSize = sizeof h;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
}

Win32Screen::~Win32Screen() { ReleaseDC(window_, dc_); }

int Win32Screen::Width() const {
    RECT r{};
    GetClientRect(window_, &r);
    return r.right - r.left;
}

int Win32Screen::Height() const {
    RECT r{};
    GetClientRect(window_, &r);
    return r.bottom - r.top;
}

std::unique_ptr<TPanel> Win32Screen::CreatePanel() { return std::make_unique<Win32Panel>(window_); }

int Win32Screen::ColorCount() const { return GetDeviceCaps(dc_, NUMCOLORS); }

void Win32Screen::Present(const TBitmap& frame) {
    if (frame.Format() != PixelFormat::pf32bit || frame.Empty()) return;
    BITMAPINFOHEADER& h = info_.bmiHeader;
    h.biWidth = frame.Width();
    h.biHeight = -frame.Height();  // rows top-down, as the bitmap keeps them
    SetDIBitsToDevice(dc_, 0, 0, static_cast<DWORD>(frame.Width()), static_cast<DWORD>(frame.Height()), 0, 0, 0,
                      static_cast<UINT>(frame.Height()), frame.Data().data(), &info_, DIB_RGB_COLORS);
}

}  // namespace saver
