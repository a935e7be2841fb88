#include "graphics/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/blit.h"
#include "graphics/line_walk.h"

namespace saver {
namespace {

// Largest s with s * s <= v (v >= 0, below 2^62).
long long ISqrt(long long v) {
    long long s = static_cast<long long>(std::sqrt(static_cast<double>(v)));
    while (s > 0 && s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
}

void FillSpan(Pixel* row, long long from, long long to, long long width, Pixel v) {
    from = std::max(from, 0LL);
    to = std::min(to, width);
    if (from < to) std::fill(row + from, row + to, v);
}

}  // namespace

EllipseSpans::EllipseSpans(const TRect& box)
    : box_(box),
      a_(static_cast<long long>(box.Right) - box.Left),
      b_(static_cast<long long>(box.Bottom) - box.Top),
      cx_(static_cast<long long>(box.Left) + box.Right),
      cy_(static_cast<long long>(box.Top) + box.Bottom) {}

// In doubled coordinates about the box's centre, a pixel's centre is at
// X = 2x + 1 - (l + r), Y = 2y + 1 - (t + b); with A = r - l and B = b - t it is inside
// when X^2 B^2 + Y^2 A^2 <= A^2 B^2.
bool EllipseSpans::Row(long long y, long long& x0, long long& x1) const {
    if (box_.Empty() || y < box_.Top || y >= box_.Bottom) return false;
    const long long Y = 2 * y + 1 - cy_;
    long long xmax;
    if (a_ < (1 << 15) && b_ < (1 << 15)) {
        xmax = ISqrt(a_ * a_ * (b_ * b_ - Y * Y)) / b_;
    } else {
        // Boxes beyond any screen: long double has the precision to spare.
        const long double ratio = 1.0L - (static_cast<long double>(Y) * Y) / (static_cast<long double>(b_) * b_);
        xmax = static_cast<long long>(std::floor(a_ * std::sqrt(std::max(0.0L, ratio))));
    }
    // Pixels with |2x + 1 - cx| <= xmax.
    x0 = FloorDiv2(cx_ - xmax);
    x1 = FloorDiv2(cx_ - 1 + xmax);
    return x0 <= x1;
}

// Inside, with both horizontal neighbours and both vertical ones inside.
bool EllipseSpans::InteriorRow(long long y, long long& x0, long long& x1) const {
    long long a0, a1, b0, b1;
    if (!Row(y, x0, x1) || !Row(y - 1, a0, a1) || !Row(y + 1, b0, b1)) return false;
    x0 = std::max({x0 + 1, a0, b0});
    x1 = std::min({x1 - 1, a1, b1});
    return x0 <= x1;
}

void Ellipse(TBitmap& dst, const TRect& box, uint32_t pen, uint32_t brush) {
    if (box.Empty()) return;
    Ensure32(dst);
    const Pixel pv = PixelOf(pen), bv = PixelOf(brush);
    const EllipseSpans spans(box);
    const long long y0 = std::max<long long>(box.Top, 0);
    const long long y1 = std::min<long long>(box.Bottom, dst.Height());
    const long long width = dst.Width();
    for (long long y = y0; y < y1; ++y) {
        long long x0, x1;
        if (!spans.Row(y, x0, x1)) continue;
        long long i0, i1;
        if (!spans.InteriorRow(y, i0, i1)) i0 = x1 + 1, i1 = x1;
        Pixel* row = dst.Row32(static_cast<int>(y));
        if (i0 > i1) {
            FillSpan(row, x0, x1 + 1, width, pv);
        } else {
            FillSpan(row, x0, i0, width, pv);
            FillSpan(row, i0, i1 + 1, width, bv);
            FillSpan(row, i1 + 1, x1 + 1, width, pv);
        }
    }
}

void Line(TBitmap& dst, int x0, int y0, int x1, int y1, uint32_t color) {
    Ensure32(dst);
    const Pixel v = PixelOf(color);
    const long long width = dst.Width(), height = dst.Height();
    WalkLine(x0, y0, x1, y1, width, height, [&](long long x, long long y) {
        if (x >= 0 && x < width && y >= 0 && y < height) dst.Row32(static_cast<int>(y))[x] = v;
    });
}

}  // namespace saver
