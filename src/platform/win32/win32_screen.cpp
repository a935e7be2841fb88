#include "platform/win32/win32_screen.h"

#include "platform/win32/win32_panel.h"

namespace saver {

void DrawBitmap(HDC dc, const TBitmap& bitmap) {
    if (bitmap.Format() != PixelFormat::pf32bit || bitmap.Empty()) return;
    BITMAPINFO info{};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = bitmap.Width();
    h.biHeight = -bitmap.Height();  // rows top-down, as the bitmap keeps them
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(bitmap.Width()), static_cast<DWORD>(bitmap.Height()), 0, 0, 0,
                      static_cast<UINT>(bitmap.Height()), bitmap.Data().data(), &info, DIB_RGB_COLORS);
}

Win32Screen::Win32Screen(HWND window) : window_(window), dc_(GetDC(window)) {}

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

void Win32Screen::Present(const TBitmap& frame) { DrawBitmap(dc_, frame); }

}  // namespace saver
