#include "graphics/pan_zoom.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace saver {
namespace {

constexpr int32_t kOne = 65536;

// a to b by f / 256, two channels at a time.
inline Pixel Lerp(Pixel a, Pixel b, uint32_t f) {
    const uint32_t rb = (((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const uint32_t g = (((a & 0xFF00u) * (256 - f) + (b & 0xFF00u) * f) >> 8) & 0xFF00u;
    return rb | g;
}

// out[x] := top[x] to bottom[x] by f / 256, for x below n.
void BlendRows(const Pixel* top, const Pixel* bottom, Pixel* out, int n, uint32_t f) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(static_cast<short>(f));
    const __m128i wt = _mm_set1_epi16(static_cast<short>(256 - f));
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), wt),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), wt),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
#endif
    for (; x < n; ++x) out[x] = Lerp(top[x], bottom[x], f);
}

#if defined(__SSE2__)
// Two pixels of a row, each from its source pixel and the next: x16 and x16 + step.
inline __m128i TwoPixels(const Pixel* line, uint32_t x16, uint32_t step) {
    const __m128i zero = _mm_setzero_si128();
    const uint32_t x2 = x16 + step;
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + (x16 >> 16)));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + (x2 >> 16)));
    const __m128i ab = _mm_unpacklo_epi32(a, b);  // left of a, left of b, right of a, right of b
    const __m128i w1 = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>((x16 >> 8) & 0xFF)),
                                          _mm_set1_epi16(static_cast<short>((x2 >> 8) & 0xFF)));
    const __m128i w0 = _mm_sub_epi16(_mm_set1_epi16(256), w1);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(ab, zero), w0),
                                      _mm_mullo_epi16(_mm_unpackhi_epi8(ab, zero), w1));
    return _mm_srli_epi16(sum, 8);
}
#endif

}  // namespace

PanZoomView PanZoomAt(int width, int height, int zoomPercent, int driftX, int driftY, double progress) {
    const double t = std::clamp(progress, 0.0, 1.0);
    // The scale grows evenly from 1 to 1 + zoom / 100; the step is its inverse. The
    // window's corner divides the margin that the zoom leaves by an anchor that moves
    // from the middle toward the drift's side over the hold.
    const double step = 65536.0 / (1 + std::clamp(zoomPercent, 0, 100) / 100.0 * t);
    PanZoomView v;
    v.Step = static_cast<int32_t>(step + 0.5);
    v.Left = static_cast<int32_t>((kOne - v.Step) * double{1.0 * width} * (0.5 + std::clamp(driftX, -1, 1) * t / 2));
    v.Top = static_cast<int32_t>((kOne - v.Step) * double{1.0 * height} * (0.5 + std::clamp(driftY, -1, 1) * t / 2));
    return v;
}

void PanZoomer::Draw(const TBitmap& src, const PanZoomView& v, TBitmap& dst) {
    const int w = dst.Width(), h = dst.Height();
    if (w <= 0 || h <= 0 || src.Width() != w || src.Height() != h) return;
    if (row_.Width() < w) row_.Allocate(w, 1, PixelFormat::pf32bit);
    // The columns that a row reads: from the window's left to one past its right.
    const int first = v.Left >> 16;
    const int last = std::min<int>(w - 1, static_cast<int>((v.Left + int64_t{w - 1} * v.Step) >> 16) + 1);
    Pixel* blended = row_.Row32(0);
    // The frame pixels before the first whose source pixel is the row's last.
    const int64_t lastColumn = int64_t{w - 1} << 16;
    const int paired =
        v.Left >= lastColumn
            ? 0
            : static_cast<int>(std::min<int64_t>(w, (lastColumn - v.Left + v.Step - 1) / std::max(v.Step, 1)));
    int64_t y16 = v.Top;
    for (int y = 0; y < h; ++y, y16 += v.Step) {
        const int sy = static_cast<int>(y16 >> 16);
        const uint32_t fy = static_cast<uint32_t>(y16 >> 8) & 0xFF;
        const Pixel* top = src.Row32(sy);
        const Pixel* line = top;
        if (fy != 0 && sy + 1 < h) {
            BlendRows(top + first, src.Row32(sy + 1) + first, blended + first, last - first + 1, fy);
            line = blended;
        }
        Pixel* out = dst.Row32(y);
        if (v.Step == kOne && (v.Left & 0xFFFF) == 0) {
            std::memcpy(out, line + first, static_cast<size_t>(w) * sizeof(Pixel));
            continue;
        }
        uint32_t x16 = static_cast<uint32_t>(v.Left);
        const auto step = static_cast<uint32_t>(v.Step);
        int x = 0;
#if defined(__SSE2__)
        // Four at a time while each pixel's source and the next lie in the row.
        for (; x + 4 <= paired; x += 4, x16 += 4 * step) {
            const __m128i pixels = _mm_packus_epi16(TwoPixels(line, x16, step), TwoPixels(line, x16 + 2 * step, step));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
        }
#endif
        for (; x < w; ++x, x16 += step) {
            const int sx = static_cast<int>(x16 >> 16);
            const int next = sx < last ? sx + 1 : sx;
            out[x] = Lerp(line[sx], line[next], (x16 >> 8) & 0xFF);
        }
    }
}

}  // namespace saver
