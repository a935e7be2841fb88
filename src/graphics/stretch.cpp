#include "graphics/stretch.h"

#include <algorithm>
#include <cstring>

#include "graphics/blit.h"

namespace saver {
namespace {

// Source column for each destination column, stepped without a division per pixel:
// q + rem / den is (2i + 1) * sw / (2 * dw).
struct ColumnWalk {
    int Q;
    uint32_t Rem;
    int QStep;
    uint32_t RemStep;
    uint32_t Den;
};

template <typename Out, typename Fetch>
void StretchRow(Out* d, int n, ColumnWalk c, Fetch fetch) {
    for (int i = 0; i < n; ++i) {
        d[i] = fetch(c.Q);
        c.Q += c.QStep;
        c.Rem += c.RemStep;
        if (c.Rem >= c.Den) {
            c.Rem -= c.Den;
            ++c.Q;
        }
    }
}

// With up to this many visible columns (a 4K screen's width) the walk runs once per
// call into a table of source columns, and every row is a plain lookup: the walk's
// branch mispredicts when the scale is near 1.
constexpr int kMapColumns = 4096;

// One destination row: through the table when there is one, else walking.
template <typename Fetch>
void ScaleRow(Pixel* d, int n, const int* map, const ColumnWalk& walk, Fetch fetch) {
    if (map) {
        for (int i = 0; i < n; ++i) d[i] = fetch(map[i]);
    } else {
        StretchRow(d, n, walk, fetch);
    }
}

}  // namespace

void StretchDraw(TBitmap& dst, const TRect& r, const TBitmap& src) {
    if (r.Empty() || src.Empty()) return;
    Ensure32(dst);
    const long long dw = static_cast<long long>(r.Right) - r.Left;
    const long long dh = static_cast<long long>(r.Bottom) - r.Top;
    const int sw = src.Width(), sh = src.Height();
    // Visible columns i0..i1 - 1 and rows j0..j1 - 1 of r.
    const long long i0 = std::max(0LL, -static_cast<long long>(r.Left));
    const long long i1 = std::min(dw, dst.Width() - static_cast<long long>(r.Left));
    const long long j0 = std::max(0LL, -static_cast<long long>(r.Top));
    const long long j1 = std::min(dh, dst.Height() - static_cast<long long>(r.Top));
    if (i0 >= i1 || j0 >= j1) return;
    // Beyond this the column walk's remainders would not fit 32 bits; no screen is
    // that large.
    if (dw >= (1LL << 30) || sw >= (1 << 30)) return;

    const int n = static_cast<int>(i1 - i0);
    const int left = static_cast<int>(r.Left + i0);
    const long long den = 2 * dw;
    const long long first = (2 * i0 + 1) * sw;
    const ColumnWalk walk{static_cast<int>(first / den), static_cast<uint32_t>(first % den),
                          static_cast<int>(2LL * sw / den), static_cast<uint32_t>(2LL * sw % den),
                          static_cast<uint32_t>(den)};
    const bool sameWidth = dw == sw;
    int table[kMapColumns];
    const int* map = nullptr;
    if (!sameWidth && n <= kMapColumns) {
        StretchRow(table, n, walk, [](int q) { return q; });
        map = table;
    }

    int lastRow = -1;
    const Pixel* lastOut = nullptr;
    for (long long j = j0; j < j1; ++j) {
        const int sy = static_cast<int>((2 * j + 1) * sh / (2 * dh));
        Pixel* d = dst.Row32(static_cast<int>(r.Top + j)) + left;
        if (sy == lastRow) {
            std::memcpy(d, lastOut, sizeof(Pixel) * n);
            continue;
        }
        if (sameWidth) {
            FetchRow(src, static_cast<int>(i0), sy, n, d);
        } else {
            const uint8_t* row = src.Row(sy);
            switch (src.Format()) {
            case PixelFormat::pf8bit: {
                const Pixel* pal = src.Palette().data();
                ScaleRow(d, n, map, walk, [row, pal](int q) { return pal[row[q]] & kColorBits; });
                break;
            }
            case PixelFormat::pf24bit:
                ScaleRow(d, n, map, walk, [row](int q) { return Pixel24(row + 3 * q); });
                break;
            default: {
                const Pixel* p = reinterpret_cast<const Pixel*>(row);
                ScaleRow(d, n, map, walk, [p](int q) { return p[q]; });
                break;
            }
            }
        }
        lastRow = sy;
        lastOut = d;
    }
}

}  // namespace saver
