// Wipes: the new picture uncovered region by region, copied from Picture without
// moving or scaling. Types 2 to 9 and 11 to 16. Rectangles are in picture
// coordinates (CopyRegion moves them by PosX, PosY). W, H: the picture's size;
// w, h: its halves; sx, sy: the steps; cx, cy: the counters, 0 on the first frame.
#include <algorithm>

#include "transitions/effect_routines.h"

namespace saver {
namespace effects {
namespace {

// The values of one frame. Every wipe draws only through CopyRegion.
struct Frame {
    explicit Frame(EffectState& s)
        : e(s),
          W(s.PictureWidth),
          H(s.PictureHeight),
          w(W / 2),
          h(H / 2),
          sx(PixelStep(s.StepX)),
          sy(PixelStep(s.StepY)),
          cx(s.CountX),
          cy(s.CountY) {
        s.DrawsOnlyThroughPrimitives();
    }
    EffectState& e;
    const int W, H, w, h, sx, sy, cx, cy;
};

// The boxes end when both axes are through. A counter past the reach of its axis
// stops counting, as more would draw the same frames: with a large step on one axis
// and a step of 1 on the other, it would otherwise pass the range of int long before
// the end.
void AdvanceBoth(EffectState& e, const Frame& f, int reachX, int reachY) {
    if (f.cx <= reachX) e.CountX += f.sx;
    if (f.cy <= reachY) e.CountY += f.sy;
}

}  // namespace

// Edge wipes, redrawing: each frame is a fresh copy of Base plus the uncovered part.
// They take ceil(W / sx) + 1 frames (the first copies nothing).

void WipeRight(EffectState& e) {  // 2
    const Frame f(e);
    e.CopyRegion(0, 0, f.cx, f.H);
    if (f.cx >= f.W) e.Finish();
    e.CountX += f.sx;
}

void WipeLeft(EffectState& e) {  // 3
    const Frame f(e);
    e.CopyRegion(f.W - f.cx, 0, f.W, f.H);
    if (f.cx >= f.W) e.Finish();
    e.CountX += f.sx;
}

void WipeDown(EffectState& e) {  // 4
    const Frame f(e);
    e.CopyRegion(0, 0, f.W, f.cy);
    if (f.cy >= f.H) e.Finish();
    e.CountY += f.sy;
}

void WipeUp(EffectState& e) {  // 5
    const Frame f(e);
    e.CopyRegion(0, f.H - f.cy, f.W, f.H);
    if (f.cy >= f.H) e.Finish();
    e.CountY += f.sy;
}

// Diagonal wipes, accumulating: one sx x sy block per band of sy rows, y = 0, sy, ...
// while y <= H, each shifted one pixel per pixel of the band's distance from the
// starting edge, so the edge runs at 45 degrees. d = W + H - cx moves the edge from
// the right-hand corners.

void DiagonalFromTopLeft(EffectState& e) {  // 6
    const Frame f(e);
    e.Accumulate();
    for (int y = 0; y <= f.H; y += f.sy) e.CopyRegion(f.cx - y, y, f.cx - y + f.sx, y + f.sy);
    if (f.cx >= f.W + f.H) e.Finish();
    e.CountX += f.sx;
}

void DiagonalFromBottomRight(EffectState& e) {  // 7
    const Frame f(e);
    e.Accumulate();
    const int d = f.W + f.H - f.cx;
    for (int y = 0; y <= f.H; y += f.sy) e.CopyRegion(d - y - f.sx, y, d - y, y + f.sy);
    if (f.cx >= f.W + f.H) e.Finish();
    e.CountX += f.sx;
}

void DiagonalFromBottomLeft(EffectState& e) {  // 8
    const Frame f(e);
    e.Accumulate();
    for (int y = 0; y <= f.H; y += f.sy) e.CopyRegion(f.cx - y, f.H - y - f.sy, f.cx - y + f.sx, f.H - y);
    if (f.cx >= f.W + f.H) e.Finish();
    e.CountX += f.sx;
}

void DiagonalFromTopRight(EffectState& e) {  // 9
    const Frame f(e);
    e.Accumulate();
    const int d = f.W + f.H - f.cx;
    for (int y = 0; y <= f.H; y += f.sy) e.CopyRegion(d - y - f.sx, f.H - y - f.sy, d - y, f.H - y);
    if (f.cx >= f.W + f.H) e.Finish();
    e.CountX += f.sx;
}

// Centre-line wipes, accumulating: two bands a frame, moving apart from the middle
// line or toward it from the edges; the second band of each pair is a reversed
// rectangle (rows or columns taken from the other side).

void OpenFromMiddleRow(EffectState& e) {  // 11
    const Frame f(e);
    e.Accumulate();
    e.CopyRegion(0, f.h + f.cy, f.W, f.h + f.cy + f.sy);
    e.CopyRegion(0, f.h - f.cy, f.W, f.h - f.cy - f.sy);
    if (f.cy > f.h) e.Finish();
    e.CountY += f.sy;
}

void CloseToMiddleRow(EffectState& e) {  // 12
    const Frame f(e);
    e.Accumulate();
    e.CopyRegion(0, f.cy, f.W, f.cy + f.sy);
    e.CopyRegion(0, f.H - f.cy, f.W, f.H - f.cy - f.sy);
    if (f.cy > f.h) e.Finish();
    e.CountY += f.sy;
}

void OpenFromMiddleColumn(EffectState& e) {  // 13
    const Frame f(e);
    e.Accumulate();
    e.CopyRegion(f.w + f.cx, 0, f.w + f.cx + f.sx, f.H);
    e.CopyRegion(f.w - f.cx, 0, f.w - f.cx - f.sx, f.H);
    if (f.cx > f.w) e.Finish();
    e.CountX += f.sx;
}

void CloseToMiddleColumn(EffectState& e) {  // 14
    const Frame f(e);
    e.Accumulate();
    e.CopyRegion(f.cx, 0, f.cx + f.sx, f.H);
    e.CopyRegion(f.W - f.cx, 0, f.W - f.cx - f.sx, f.H);
    if (f.cx > f.w) e.Finish();
    e.CountX += f.sx;
}

// Box wipes, accumulating; both counters advance every frame and both must pass the
// half sizes.

// A square frame closing from outside. The square is centred and as large as the
// longer side, so on the shorter axis it reaches beyond the picture and the bands
// along the longer sides enter it later: the old part left is a shrinking square.
void BoxIn(EffectState& e) {  // 15
    const Frame f(e);
    e.Accumulate();
    int L, T, R, B;
    if (f.H <= f.W) {
        L = 0;
        R = f.W;
        T = f.h - f.w;
        B = f.h + f.w;
    } else {
        L = f.w - f.h;
        R = f.h + f.w;
        T = 0;
        B = f.H;
    }
    e.CopyRegion(L, T, R, T + f.cy);  // top
    e.CopyRegion(L, T, L + f.cx, B);  // left
    e.CopyRegion(L, B - f.cy, R, B);  // bottom
    e.CopyRegion(R - f.cx, T, R, B);  // right
    if (f.cx > f.w && f.cy > f.h) e.Finish();
    // The bands reach across the square, whose half side is the larger half.
    AdvanceBoth(e, f, std::max(f.w, f.h), std::max(f.w, f.h));
}

// A rectangle growing from the centre.
void BoxOut(EffectState& e) {  // 16
    const Frame f(e);
    e.Accumulate();
    e.CopyRegion(f.w - f.cx, f.h - f.cy, f.w + f.cx, f.h + f.cy);
    if (f.cx > f.w && f.cy > f.h) e.Finish();
    AdvanceBoth(e, f, f.w, f.h);
}

}  // namespace effects
}  // namespace saver
