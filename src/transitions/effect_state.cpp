#include "transitions/effect_state.h"

#include "graphics/blit.h"
#include "graphics/stretch.h"

namespace saver {

void TEffectState::CopyRegion(int left, int top, int right, int bottom) {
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
    BitBlt(Output, static_cast<int>(x), static_cast<int>(y), static_cast<int>(r - l),
           static_cast<int>(b - t), &Picture, static_cast<int>(l), static_cast<int>(t), TRop::SrcCopy);
}

void TEffectState::PlaceBitmap(const TBitmap& b, int x, int y) { Draw(Output, x, y, b); }

void TEffectState::StretchPicture(const TRect& r) { StretchDraw(Output, r, Picture); }

}  // namespace saver
