#include "transitions/effect_state.h"

#include <algorithm>

#include "graphics/blit.h"
#include "graphics/stretch.h"

namespace saver {

void EffectState::MarkDrawn(const TRect& r) {
    const TRect c = Intersect(r, Area());
    if (c.Empty()) return;
    Dirty = Bounds(Dirty, c);
    Drawn = Bounds(Drawn, c);
}

void EffectState::CopyRegion(int left, int top, int right, int bottom) {
    long long l = left, t = top, r = right, b = bottom;
    if (r < l) {
        const long long first = r + 1;
        r = l + 1;
        l = first;
    }
    if (b < t) {
        const long long first = b + 1;
        b = t + 1;
        t = first;
    }
    // Only what lies inside Picture; after that every value fits an int.
    if (l < 0) l = 0;
    if (t < 0) t = 0;
    if (r > PictureWidth) r = PictureWidth;
    if (b > PictureHeight) b = PictureHeight;
    if (r <= l || b <= t) return;
    const long long x = PosX + l, y = PosY + t;
    if (x >= Output.Width() || y >= Output.Height() || x + (r - l) <= 0 || y + (b - t) <= 0) return;
    const int dx = static_cast<int>(x), dy = static_cast<int>(y), w = static_cast<int>(r - l),
              h = static_cast<int>(b - t);
    BitBlt(Output, dx, dy, w, h, &Picture, static_cast<int>(l), static_cast<int>(t), RasterOp::SrcCopy);
    MarkDrawn(Rect(dx, dy, dx + w, dy + h));
}

void EffectState::PlaceBitmap(const TBitmap& b, int x, int y) {
    Draw(Output, x, y, b);
    const long long r = static_cast<long long>(x) + b.Width(), bottom = static_cast<long long>(y) + b.Height();
    MarkDrawn(Rect(x, y, static_cast<int>(std::min<long long>(r, Output.Width())),
                   static_cast<int>(std::min<long long>(bottom, Output.Height()))));
}

void EffectState::StretchPicture(const TRect& r) {
    StretchDraw(Output, r, Picture);
    if (!Picture.Empty()) MarkDrawn(r);
}

}  // namespace saver
