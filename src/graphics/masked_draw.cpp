#include "graphics/masked_draw.h"

#include <algorithm>

#include "graphics/blit.h"

namespace saver {

void DrawMasked(TBitmap& dst, int x, int y, const TBitmap& mask, const TBitmap& image) {
    const bool fused = mask.Width() == image.Width() && mask.Height() == image.Height() &&
                       mask.Format() == PixelFormat::pf32bit && image.Format() == PixelFormat::pf32bit &&
                       &mask != &dst && &image != &dst;
    if (!fused) {
        Draw(dst, x, y, mask, TRop::SrcAnd);
        Draw(dst, x, y, image, TRop::SrcPaint);
        return;
    }
    Ensure32(dst);
    // Clip in 64 bits: positions far outside must not overflow.
    const long long left = std::max(0LL, static_cast<long long>(x));
    const long long top = std::max(0LL, static_cast<long long>(y));
    const long long right = std::min(static_cast<long long>(dst.Width()), static_cast<long long>(x) + image.Width());
    const long long bottom =
        std::min(static_cast<long long>(dst.Height()), static_cast<long long>(y) + image.Height());
    if (left >= right || top >= bottom) return;
    const int n = static_cast<int>(right - left);
    const int sx = static_cast<int>(left - x);
    for (long long row = top; row < bottom; ++row) {
        const int sy = static_cast<int>(row - y);
        Pixel* d = dst.Row32(static_cast<int>(row)) + left;
        const Pixel* m = mask.Row32(sy) + sx;
        const Pixel* s = image.Row32(sy) + sx;
        for (int i = 0; i < n; ++i) d[i] = (d[i] & m[i]) | s[i];
    }
}

}  // namespace saver
