#include "graphics/masked_draw.h"

#include <algorithm>
#include <utility>

#include "graphics/blit.h"

namespace saver {

namespace {

// The part of the w x h rectangle at (x, y) inside clip and dst, in 64 bits:
// positions far outside must not overflow. False when nothing is left.
bool ClipTo(const TBitmap& dst, const TRect& clip, int x, int y, int w, int h, long long& left, long long& top,
            long long& right, long long& bottom) {
    left = std::max({0LL, static_cast<long long>(x), static_cast<long long>(clip.Left)});
    top = std::max({0LL, static_cast<long long>(y), static_cast<long long>(clip.Top)});
    right = std::min(
        {static_cast<long long>(dst.Width()), static_cast<long long>(x) + w, static_cast<long long>(clip.Right)});
    bottom = std::min(
        {static_cast<long long>(dst.Height()), static_cast<long long>(y) + h, static_cast<long long>(clip.Bottom)});
    return left < right && top < bottom;
}

// One row: what the mask keeps of the destination, with the image over it. The
// three rows never overlap (the bitmaps differ), which lets the compiler vectorise.
void MaskRow(Pixel* __restrict d, const Pixel* __restrict m, const Pixel* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] = (d[i] & m[i]) | s[i];
}

}  // namespace

void DrawMasked(TBitmap& dst, int x, int y, const TBitmap& mask, const TBitmap& image) {
    DrawMasked(dst, x, y, mask, image, Rect(0, 0, dst.Width(), dst.Height()));
}

void DrawMasked(TBitmap& dst, int x, int y, const TBitmap& mask, const TBitmap& image, const TRect& clip) {
    const bool fused = mask.Width() == image.Width() && mask.Height() == image.Height() &&
                       mask.Format() == PixelFormat::pf32bit && image.Format() == PixelFormat::pf32bit &&
                       &mask != &dst && &image != &dst;
    long long left, top, right, bottom;
    if (!fused) {
        for (const auto& [layer, rop] :
             {std::pair<const TBitmap*, RasterOp>{&mask, RasterOp::SrcAnd}, {&image, RasterOp::SrcPaint}}) {
            if (!ClipTo(dst, clip, x, y, layer->Width(), layer->Height(), left, top, right, bottom)) continue;
            BitBlt(dst, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top), layer, static_cast<int>(left - x), static_cast<int>(top - y), rop);
        }
        return;
    }
    Ensure32(dst);
    if (!ClipTo(dst, clip, x, y, image.Width(), image.Height(), left, top, right, bottom)) return;
    const int n = static_cast<int>(right - left);
    const int sx = static_cast<int>(left - x);
    for (long long row = top; row < bottom; ++row) {
        const int sy = static_cast<int>(row - y);
        MaskRow(dst.Row32(static_cast<int>(row)) + left, mask.Row32(sy) + sx, image.Row32(sy) + sx, n);
    }
}

}  // namespace saver
