#include "transitions/slide_geometry.h"

#include <cmath>

#include "transitions/frame_math.h"

namespace saver {
namespace {

TRect RectOf(long long left, long long top, long long right, long long bottom) {
    return Rect(ClampCoord(left), ClampCoord(top), ClampCoord(right), ClampCoord(bottom));
}

// Trunc(n - v) and Trunc(n + v) for an integer n and v >= 0, exactly: v's fraction only
// decides which way the truncation toward zero goes.
long long TruncMinus(long long n, float v) {
    const float whole = std::floor(v);
    const long long k = n - static_cast<long long>(whole);
    if (whole == v) return k;
    return k >= 1 ? k - 1 : k;  // n - v lies strictly between k - 1 and k
}

long long TruncPlus(long long n, float v) {
    const float whole = std::floor(v);
    const long long k = n + static_cast<long long>(whole);
    if (whole == v) return k;
    return k >= 0 ? k : k + 1;  // n + v lies strictly between k and k + 1
}

}  // namespace

Placement SlideInFrame(Edge from, const MoveGeometry& g, int counter) {
    const long long c = counter, aw = g.AreaWidth, ah = g.AreaHeight, w = g.Width, h = g.Height;
    long long x = g.PosX, y = g.PosY;
    bool last = false;
    // Besides its resting test, each slide ends once the picture has crossed the whole
    // area: with a resting place beyond the far edge every later frame would show the
    // same (the old image alone), and a far-off position would take for ever to reach.
    switch (from) {
    case Edge::Left:
        x = c - w;
        last = c >= g.PosX + w || x >= aw;
        break;
    case Edge::Right:
        x = aw - c;
        last = x <= g.PosX || x + w <= 0;
        break;
    case Edge::Top:
        y = c - h;
        last = c >= g.PosY + h || y >= ah;
        break;
    case Edge::Bottom:
        y = ah - c;
        last = y <= g.PosY || y + h <= 0;
        break;
    }
    return Placement{ClampCoord(x), ClampCoord(y), last};
}

StretchFrame StretchFrameOf(Edge from, const MoveGeometry& g, int counter) {
    const long long c = counter, x = g.PosX, y = g.PosY, w = g.Width, h = g.Height;
    switch (from) {
    case Edge::Left:
        return StretchFrame{RectOf(x, y, x + c, y + h), c >= w};
    case Edge::Right:
        return StretchFrame{RectOf(x + w - c, y, x + w, y + h), c >= w};
    case Edge::Top:
        return StretchFrame{RectOf(x, y, x + w, y + c), c >= h};
    case Edge::Bottom:
        return StretchFrame{RectOf(x, y + h - c, x + w, y + h), c >= h};
    }
    return StretchFrame{};
}

PushFrame PushFrameOf(Edge toward, const MoveGeometry& g, int counter) {
    const int c = ClampCoord(counter), aw = g.AreaWidth, ah = g.AreaHeight;
    switch (toward) {
    case Edge::Right:
        return PushFrame{c, 0, c - aw, 0, c >= aw};
    case Edge::Left:
        return PushFrame{-c, 0, aw - c, 0, c >= aw};
    case Edge::Bottom:
        return PushFrame{0, c, 0, c - ah, c >= ah};
    case Edge::Top:
        return PushFrame{0, -c, 0, ah - c, c >= ah};
    }
    return PushFrame{};
}

float ZoomHalfHeight(int width, int height, int cy) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return RoundToSingle(static_cast<double>(h) / static_cast<double>(w) * static_cast<double>(cy));
}

StretchFrame ZoomFrame(const MoveGeometry& g, int cx, int cy) {
    const long long w = g.Width / 2, h = g.Height / 2, x = g.PosX, y = g.PosY;
    if (g.Width == 0) return StretchFrame{Rect(g.PosX, g.PosY, g.PosX, g.PosY), true};
    const float v = ZoomHalfHeight(g.Width, g.Height, cy);
    const TRect r = RectOf(w - cx + x, TruncMinus(y + h, v), w + cx + x, TruncPlus(h + y, v));
    return StretchFrame{r, cx >= w};
}

}  // namespace saver
