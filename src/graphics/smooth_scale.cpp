#include "graphics/smooth_scale.h"

#include <algorithm>
#include <cmath>

namespace saver {

namespace {
constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;
}  // namespace

void SmoothScaler::Axis::Set(int src, int dst) {
    srcSize = std::max(src, 1);
    dstSize = std::max(dst, 1);
    const double scale = static_cast<double>(dstSize) / srcSize;
    // The filter's half width in source pixels: one when enlarging, the reduction's
    // step when reducing.
    const double radius = scale >= 1.0 ? 1.0 : 1.0 / scale;
    taps = static_cast<int>(std::ceil(radius * 2)) + 1;
    first.assign(static_cast<size_t>(dstSize), 0);
    weights.assign(static_cast<size_t>(dstSize) * static_cast<size_t>(taps), 0);
    lowest.assign(static_cast<size_t>(srcSize), dstSize);
    highest.assign(static_cast<size_t>(srcSize), -1);
    std::vector<double> w(static_cast<size_t>(taps));
    for (int i = 0; i < dstSize; ++i) {
        // The destination pixel's centre in source coordinates.
        const double centre = (i + 0.5) / scale - 0.5;
        const int start = std::max(0, static_cast<int>(std::ceil(centre - radius)));
        const int end = std::min(srcSize - 1, static_cast<int>(std::floor(centre + radius)));
        double sum = 0;
        int n = 0;
        for (int s = start; s <= end && n < taps; ++s, ++n) {
            w[static_cast<size_t>(n)] = std::max(0.0, 1.0 - std::fabs(s - centre) / radius);
            sum += w[static_cast<size_t>(n)];
        }
        // At the edges (or for a pixel that falls between taps) the nearest pixel.
        if (sum <= 0) {
            const int nearest = std::clamp(static_cast<int>(std::lround(centre)), 0, srcSize - 1);
            first[static_cast<size_t>(i)] = nearest;
            weights[static_cast<size_t>(i) * static_cast<size_t>(taps)] = kOne;
            lowest[static_cast<size_t>(nearest)] = std::min(lowest[static_cast<size_t>(nearest)], i);
            highest[static_cast<size_t>(nearest)] = std::max(highest[static_cast<size_t>(nearest)], i);
            continue;
        }
        first[static_cast<size_t>(i)] = start;
        int32_t* row = &weights[static_cast<size_t>(i) * static_cast<size_t>(taps)];
        int32_t given = 0;
        int largest = 0;
        for (int k = 0; k < n; ++k) {
            row[k] = static_cast<int32_t>(std::lround(w[static_cast<size_t>(k)] / sum * kOne));
            given += row[k];
            if (row[k] > row[largest]) largest = k;
            if (row[k] > 0) {
                const size_t s = static_cast<size_t>(start + k);
                lowest[s] = std::min(lowest[s], i);
                highest[s] = std::max(highest[s], i);
            }
        }
        // The rounding's remainder to the largest weight: a flat picture stays flat.
        row[largest] += kOne - given;
    }
}

void SmoothScaler::SetSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    x_.Set(srcWidth, dstWidth);
    y_.Set(srcHeight, dstHeight);
    across_.assign(static_cast<size_t>(y_.srcSize) * static_cast<size_t>(x_.dstSize) * 3, 0);
}

TRect SmoothScaler::Affected(const TRect& r) const {
    const TRect in = Intersect(r, Rect(0, 0, x_.srcSize, y_.srcSize));
    if (in.Empty()) return TRect{};
    auto span = [](const Axis& a, int from, int to, int& lo, int& hi) {
        lo = a.dstSize;
        hi = -1;
        for (int s = from; s < to; ++s) {
            lo = std::min(lo, a.lowest[static_cast<size_t>(s)]);
            hi = std::max(hi, a.highest[static_cast<size_t>(s)]);
        }
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    span(x_, in.Left, in.Right, left, right);
    span(y_, in.Top, in.Bottom, top, bottom);
    if (left > right || top > bottom) return TRect{};
    return Rect(left, top, right + 1, bottom + 1);
}

void SmoothScaler::Scale(const TBitmap& src, const TRect& area, Pixel* out, int outStrideBytes) {
    const TRect d = Intersect(area, Rect(0, 0, x_.dstSize, y_.dstSize));
    if (d.Empty() || src.Format() != PixelFormat::pf32bit || src.Width() < x_.srcSize || src.Height() < y_.srcSize)
        return;
    const size_t width = static_cast<size_t>(x_.dstSize);
    // The source rows that d's rows read, filtered across for d's columns.
    const int firstRow = y_.first[static_cast<size_t>(d.Top)];
    const int lastRow = std::min(y_.srcSize - 1, y_.first[static_cast<size_t>(d.Bottom - 1)] + y_.taps - 1);
    for (int sy = firstRow; sy <= lastRow; ++sy) {
        const Pixel* row = src.Row32(sy);
        uint16_t* to = &across_[(static_cast<size_t>(sy) * width + static_cast<size_t>(d.Left)) * 3];
        for (int dx = d.Left; dx < d.Right; ++dx, to += 3) {
            const int start = x_.first[static_cast<size_t>(dx)];
            const int32_t* w = &x_.weights[static_cast<size_t>(dx) * static_cast<size_t>(x_.taps)];
            const int n = std::min(x_.taps, x_.srcSize - start);
            int32_t b = 0, g = 0, r = 0;
            for (int k = 0; k < n; ++k) {
                const Pixel p = row[start + k];
                b += static_cast<int32_t>(p & 0xFF) * w[k];
                g += static_cast<int32_t>((p >> 8) & 0xFF) * w[k];
                r += static_cast<int32_t>((p >> 16) & 0xFF) * w[k];
            }
            // 8.8 fixed point.
            constexpr int shift = kWeightBits - 8;
            to[0] = static_cast<uint16_t>((b + (1 << (shift - 1))) >> shift);
            to[1] = static_cast<uint16_t>((g + (1 << (shift - 1))) >> shift);
            to[2] = static_cast<uint16_t>((r + (1 << (shift - 1))) >> shift);
        }
    }
    // Then down, for each of d's rows.
    auto* line = reinterpret_cast<uint8_t*>(out);
    for (int dy = d.Top; dy < d.Bottom; ++dy, line += outStrideBytes) {
        const int start = y_.first[static_cast<size_t>(dy)];
        const int32_t* w = &y_.weights[static_cast<size_t>(dy) * static_cast<size_t>(y_.taps)];
        const int n = std::min(y_.taps, y_.srcSize - start);
        Pixel* to = reinterpret_cast<Pixel*>(line);
        for (int dx = d.Left; dx < d.Right; ++dx) {
            const uint16_t* from = &across_[(static_cast<size_t>(start) * width + static_cast<size_t>(dx)) * 3];
            int32_t b = 0, g = 0, r = 0;
            for (int k = 0; k < n; ++k, from += width * 3) {
                b += from[0] * w[k];
                g += from[1] * w[k];
                r += from[2] * w[k];
            }
            constexpr int shift = kWeightBits + 8;
            constexpr int32_t half = 1 << (shift - 1);
            const auto channel = [](int32_t v) { return static_cast<Pixel>(std::min<int32_t>(v >> shift, 255)); };
            *to++ = channel(b + half) | channel(g + half) << 8 | channel(r + half) << 16;
        }
    }
}

}  // namespace saver
