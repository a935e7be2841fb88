#include "config/scr_monitor.h"

#include "config/scr_settings.h"
#include "graphics/raster.h"

namespace saver {

namespace {

constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kFace = 0x00C0C0C0;
constexpr uint32_t kShadow = 0x00808080;
constexpr uint32_t kDesktop = 0x00808000;  // teal
constexpr uint32_t kLamp = 0x0000FF00;
constexpr uint32_t kStart = 0x0000C000;  // green: start at once
constexpr uint32_t kNever = 0x000000C0;  // red: never

constexpr TRect kCase{8, 4, 176, 136};
constexpr TRect kScreen{20, 16, 164, 116};
constexpr int kMarker = 24;

// A raised box: face, white upper and left edges, shadow and black lower and right.
void RaisedBox(TBitmap& canvas, const TRect& r) {
    FillRect(canvas, r, kFace);
    FillRect(canvas, Rect(r.Left, r.Top, r.Right - 1, r.Top + 1), kWhite);
    FillRect(canvas, Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1), kWhite);
    FillRect(canvas, Rect(r.Left + 1, r.Bottom - 2, r.Right - 1, r.Bottom - 1), kShadow);
    FillRect(canvas, Rect(r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom - 1), kShadow);
    FillRect(canvas, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), kBlack);
    FillRect(canvas, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), kBlack);
}

}  // namespace

void TScrMonitor::SetCorners(const std::string& corners) { corners_ = NormalCorners(corners); }

TRect TScrMonitor::MarkerOf(int corner) {
    const bool right = corner == 1 || corner == 2;
    const bool bottom = corner == 2 || corner == 3;
    const int left = right ? kScreen.Right - kMarker : kScreen.Left;
    const int top = bottom ? kScreen.Bottom - kMarker : kScreen.Top;
    return Rect(left, top, left + kMarker, top + kMarker);
}

int TScrMonitor::CornerAt(int x, int y) {
    // The marker and the frame around it: a quarter of the case on each side.
    const int w = kCase.Width() / 4;
    const int h = kCase.Height() / 3;
    const bool left = x >= kCase.Left && x < kCase.Left + w;
    const bool right = x >= kCase.Right - w && x < kCase.Right;
    const bool top = y >= kCase.Top && y < kCase.Top + h;
    const bool bottom = y >= kCase.Bottom - h && y < kCase.Bottom;
    if (top && left) return 0;
    if (top && right) return 1;
    if (bottom && right) return 2;
    if (bottom && left) return 3;
    return -1;
}

void TScrMonitor::Cycle(int corner) {
    if (corner < 0 || corner > 3) return;
    char& c = corners_[static_cast<size_t>(corner)];
    c = c == '-' ? 'Y' : c == 'Y' ? 'N' : '-';
}

void TScrMonitor::Paint(TBitmap& canvas, uint32_t background) const {
    canvas.Resize(kWidth, kHeight);
    Fill(canvas, background);
    // Stand, then the case over its top.
    RaisedBox(canvas, Rect(76, 132, 108, 150));
    RaisedBox(canvas, Rect(44, 148, 140, 162));
    RaisedBox(canvas, kCase);
    FillRect(canvas, Rect(kScreen.Left - 1, kScreen.Top - 1, kScreen.Right + 1, kScreen.Bottom + 1), kShadow);
    FillRect(canvas, Rect(kScreen.Left, kScreen.Top, kScreen.Right + 1, kScreen.Bottom + 1), kWhite);
    FillRect(canvas, kScreen, kDesktop);
    FillRect(canvas, Rect(150, 124, 158, 128), kLamp);

    for (int corner = 0; corner < 4; ++corner) {
        const TRect m = MarkerOf(corner);
        const TRect inner = Rect(m.Left + 3, m.Top + 3, m.Right - 3, m.Bottom - 3);
        switch (corners_[static_cast<size_t>(corner)]) {
        case 'Y':
            Ellipse(canvas, inner, kBlack, kStart);
            break;
        case 'N':
            FillRect(canvas, inner, kNever);
            Line(canvas, inner.Left + 3, inner.Top + 3, inner.Right - 3, inner.Bottom - 3, kWhite);
            Line(canvas, inner.Right - 4, inner.Top + 3, inner.Left + 2, inner.Bottom - 3, kWhite);
            break;
        default:
            break;
        }
    }
}

}  // namespace saver
