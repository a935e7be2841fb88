#include "graphics/pan_zoom.h"

#include <algorithm>
#include <cstring>

namespace saver {
namespace {

constexpr int64_t kOne = 65536;

// a to b by f / 256, two channels at a time.
inline Pixel Lerp(Pixel a, Pixel b, uint32_t f) {
    const uint32_t rb = (((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const uint32_t g = (((a & 0xFF00u) * (256 - f) + (b & 0xFF00u) * f) >> 8) & 0xFF00u;
    return rb | g;
}

// The window's corner along one side: the margin that the zoom leaves, divided by the
// anchor, which moves from the middle toward the drift's side over the hold.
int32_t CornerOf(int size, int64_t step, int drift, int64_t progress) {
    const int64_t margin = size * (kOne - step);
    const int64_t anchor = kOne / 2 + drift * progress / 2;
    return static_cast<int32_t>(margin * anchor / kOne);
}

}  // namespace

PanZoomView PanZoomAt(int width, int height, int zoomPercent, int driftX, int driftY, int32_t progress) {
    const int64_t t = std::clamp<int64_t>(progress, 0, kOne);
    const int64_t zoom = std::clamp(zoomPercent, 0, 100);
    PanZoomView v;
    // The scale grows evenly from 1 to 1 + zoom / 100; the step is its inverse.
    v.Step = static_cast<int32_t>(kOne * 100 * kOne / (100 * kOne + zoom * t));
    v.Left = CornerOf(width, v.Step, std::clamp(driftX, -1, 1), t);
    v.Top = CornerOf(height, v.Step, std::clamp(driftY, -1, 1), t);
    return v;
}

void PanZoomer::Draw(const TBitmap& src, const PanZoomView& v, TBitmap& dst) {
    const int w = dst.Width(), h = dst.Height();
    if (w <= 0 || h <= 0 || src.Width() != w || src.Height() != h) return;
    if (row_.size() < static_cast<size_t>(w) + 1) row_.resize(static_cast<size_t>(w) + 1);
    // The columns that a row reads: from the window's left to one past its right.
    const int first = v.Left >> 16;
    const int last = std::min<int>(w - 1, static_cast<int>((v.Left + int64_t{w - 1} * v.Step) >> 16) + 1);
    Pixel* blended = row_.data();
    int64_t y16 = v.Top;
    for (int y = 0; y < h; ++y, y16 += v.Step) {
        const int sy = static_cast<int>(y16 >> 16);
        const uint32_t fy = static_cast<uint32_t>(y16 >> 8) & 0xFF;
        const Pixel* top = src.Row32(sy);
        const Pixel* line = top;
        if (fy != 0 && sy + 1 < h) {
            const Pixel* bottom = src.Row32(sy + 1);
            for (int x = first; x <= last; ++x) blended[x] = Lerp(top[x], bottom[x], fy);
            line = blended;
        }
        Pixel* out = dst.Row32(y);
        if (v.Step == kOne && (v.Left & 0xFFFF) == 0) {
            std::memcpy(out, line + first, static_cast<size_t>(w) * sizeof(Pixel));
            continue;
        }
        uint32_t x16 = static_cast<uint32_t>(v.Left);
        for (int x = 0; x < w; ++x, x16 += static_cast<uint32_t>(v.Step)) {
            const int sx = static_cast<int>(x16 >> 16);
            const int next = sx < last ? sx + 1 : sx;
            out[x] = Lerp(line[sx], line[next], (x16 >> 8) & 0xFF);
        }
    }
}

}  // namespace saver
