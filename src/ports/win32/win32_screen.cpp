#include "ports/win32/win32_screen.h"

#include <algorithm>

#include "ports/win32/win32_panel.h"

namespace saver {

void DrawBitmap(HDC dc, const TBitmap& bitmap) { DrawBitmap(dc, bitmap, Rect(0, 0, bitmap.Width(), bitmap.Height())); }

void DrawBitmap(HDC dc, const TBitmap& bitmap, const TRect& area) {
    if (bitmap.Format() != PixelFormat::pf32bit || bitmap.Empty()) return;
    const TRect r = Intersect(area, Rect(0, 0, bitmap.Width(), bitmap.Height()));
    if (r.Empty()) return;
    // The rows of r alone, as a top-down bitmap of its own whose first row is r's:
    // the source's origin is then plain, whichever way the system counts rows.
    BITMAPINFO info{};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = bitmap.StrideBytes() / static_cast<int>(sizeof(Pixel));
    h.biHeight = -r.Height();
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, r.Left, r.Top, static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.Left, 0, 0,
                      static_cast<UINT>(r.Height()), bitmap.Row32(r.Top), &info, DIB_RGB_COLORS);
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

void Win32Screen::Present(const TBitmap& frame) {
    if (frame.Format() != PixelFormat::pf32bit) return;
    shown_ = &frame;
    DrawBitmap(dc_, frame);
}

void Win32Screen::Present(const TBitmap& frame, const TRect* areas, int count) {
    if (frame.Format() != PixelFormat::pf32bit) return;
    shown_ = &frame;
    for (int i = 0; i < count; ++i) DrawBitmap(dc_, frame, areas[i]);
}

bool Win32Screen::Repaint(HDC dc, const RECT& area) const {
    if (!shown_) return false;
    const TRect r = Rect(area.left, area.top, area.right, area.bottom);
    DrawBitmap(dc, *shown_, r);
    // Beyond the frame (a frame smaller than the client area): black.
    const int w = shown_->Width(), h = shown_->Height();
    const RECT right{std::max(static_cast<int>(area.left), w), area.top, area.right, area.bottom};
    const RECT below{area.left, std::max(static_cast<int>(area.top), h), std::min(static_cast<int>(area.right), w),
                     area.bottom};
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (right.left < right.right && right.top < right.bottom) FillRect(dc, &right, black);
    if (below.left < below.right && below.top < below.bottom) FillRect(dc, &below, black);
    return true;
}

}  // namespace saver
