#include "graphics/blit.h"

#include <algorithm>
#include <cstring>

namespace saver {
namespace {

// One row of a raster operation: d[i] combined with s[i] and p[i mod 8].
using RowOp = void (*)(Pixel* d, const Pixel* s, const Pixel* p, int n);

// The pattern loops run in groups of eight so that the pattern stays in registers.
// Operations without a source get d as s and ignore it.
template <typename F>
inline void WithPattern(Pixel* d, const Pixel* s, const Pixel* p, int n, F f) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) d[i + j] = f(d[i + j], s[i + j], p[j]);
    for (int j = 0; i < n; ++i, ++j) d[i] = f(d[i], s[i], p[j]);
}

void RowSrcCopy(Pixel* d, const Pixel* s, const Pixel*, int n) { std::memmove(d, s, sizeof(Pixel) * n); }
void RowSrcAnd(Pixel* d, const Pixel* s, const Pixel*, int n) {
    for (int i = 0; i < n; ++i) d[i] &= s[i];
}
void RowSrcPaint(Pixel* d, const Pixel* s, const Pixel*, int n) {
    for (int i = 0; i < n; ++i) d[i] |= s[i];
}
void RowSrcInvert(Pixel* d, const Pixel* s, const Pixel*, int n) {
    for (int i = 0; i < n; ++i) d[i] ^= s[i];
}
void RowNotSrcCopy(Pixel* d, const Pixel* s, const Pixel*, int n) {
    for (int i = 0; i < n; ++i) d[i] = s[i] ^ kColorBits;
}
void RowDstInvert(Pixel* d, const Pixel*, const Pixel*, int n) {
    for (int i = 0; i < n; ++i) d[i] ^= kColorBits;
}
void RowMergeCopy(Pixel* d, const Pixel* s, const Pixel* p, int n) {
    WithPattern(d, s, p, n, [](Pixel, Pixel sp, Pixel pp) { return sp & pp; });
}
void RowPatAnd(Pixel* d, const Pixel*, const Pixel* p, int n) {
    WithPattern(d, d, p, n, [](Pixel dp, Pixel, Pixel pp) { return dp & pp; });
}
void RowPatCopy(Pixel* d, const Pixel*, const Pixel* p, int n) {
    WithPattern(d, d, p, n, [](Pixel, Pixel, Pixel pp) { return pp; });
}
void RowPatInvert(Pixel* d, const Pixel*, const Pixel* p, int n) {
    WithPattern(d, d, p, n, [](Pixel dp, Pixel, Pixel pp) { return dp ^ pp; });
}
void RowBlackness(Pixel* d, const Pixel*, const Pixel*, int n) { std::memset(d, 0, sizeof(Pixel) * n); }
void RowWhiteness(Pixel* d, const Pixel*, const Pixel*, int n) { std::fill_n(d, n, kColorBits); }

struct RopInfo {
    RowOp Op;
    bool Source;
    bool Pattern;
};

// Indexed by RasterOp.
constexpr RopInfo kRops[] = {
    {RowSrcCopy, true, false},   {RowSrcAnd, true, false},     {RowSrcPaint, true, false},
    {RowSrcInvert, true, false}, {RowNotSrcCopy, true, false}, {RowDstInvert, false, false},
    {RowMergeCopy, true, true},  {RowPatAnd, false, true},     {RowPatCopy, false, true},
    {RowPatInvert, false, true}, {RowBlackness, false, false}, {RowWhiteness, false, false},
};

inline int Mod8(long long v) { return static_cast<int>(((v % 8) + 8) % 8); }

// Source pixels that cannot be read in place (another format, or the same row of the
// destination) go through this many pixels at a time; a multiple of 8 keeps the
// pattern's phase.
constexpr int kChunk = 512;

}  // namespace

bool RopUsesSource(RasterOp rop) { return kRops[static_cast<int>(rop)].Source; }

void Ensure32(TBitmap& dst) {
    if (dst.Format() != PixelFormat::pf32bit) AssignAs32(dst, dst);
}

void BitBlt(TBitmap& dst, int x, int y, int w, int h, const TBitmap* src, int sx, int sy, RasterOp rop,
            const Pattern* pattern, int ox, int oy) {
    const RopInfo& info = kRops[static_cast<int>(rop)];
    if (w <= 0 || h <= 0) return;
    if (info.Source && !src) return;
    if (info.Pattern && !pattern) return;
    Ensure32(dst);

    // Clip in 64 bits: positions far outside must not overflow.
    long long X = x, Y = y, SX = sx, SY = sy, W = w, H = h;
    if (X < 0) {
        SX -= X;
        W += X;
        X = 0;
    }
    if (Y < 0) {
        SY -= Y;
        H += Y;
        Y = 0;
    }
    W = std::min(W, dst.Width() - X);
    H = std::min(H, dst.Height() - Y);
    if (info.Source) {
        if (SX < 0) {
            X -= SX;
            W += SX;
            SX = 0;
        }
        if (SY < 0) {
            Y -= SY;
            H += SY;
            SY = 0;
        }
        W = std::min(W, src->Width() - SX);
        H = std::min(H, src->Height() - SY);
    }
    if (W <= 0 || H <= 0) return;
    const int dx = static_cast<int>(X), dy = static_cast<int>(Y);
    const int n = static_cast<int>(W), rows = static_cast<int>(H);
    const int srcx = static_cast<int>(SX), srcy = static_cast<int>(SY);

    const bool same = info.Source && src == &dst;
    const bool direct = info.Source && src->Format() == PixelFormat::pf32bit;
    // Overlapping rows of one bitmap: walk rows away from the overlap.
    const bool upward = same && dy > srcy;

    // Whole rows of two bitmaps of one stride lie back to back: one copy of the block,
    // which the C library streams past the cache where a row at a time cannot.
    if (rop == RasterOp::SrcCopy && direct && !same && dx == 0 && srcx == 0 && n == dst.Width() && n == src->Width() &&
        dst.StrideBytes() == src->StrideBytes()) {
        std::memcpy(dst.Row(dy), src->Row(srcy), static_cast<size_t>(dst.StrideBytes()) * rows);
        return;
    }

    Pixel pat[8] = {};
    Pixel buf[kChunk];
    const int phase = Mod8(static_cast<long long>(dx) - ox);
    // Within one bitmap a row is read and written at once only when both rectangles start on one row.
    const bool sameRow = same && dy == srcy;
    for (int k = 0; k < rows; ++k) {
        const int r = upward ? rows - 1 - k : k;
        Pixel* d = dst.Row32(dy + r) + dx;
        if (info.Pattern) {
            const Pixel* prow = pattern->Pixels[Mod8(static_cast<long long>(dy) + r - oy)];
            for (int j = 0; j < 8; ++j) pat[j] = prow[(phase + j) & 7];
        }
        if (!info.Source) {
            info.Op(d, d, pat, n);
            continue;
        }
        if (direct && (!sameRow || rop == RasterOp::SrcCopy)) {
            info.Op(d, src->Row32(srcy + r) + srcx, pat, n);  // SrcCopy is a memmove
            continue;
        }
        // Through the buffer, chunk by chunk; backwards when writing ahead of the reads.
        const int chunks = (n + kChunk - 1) / kChunk;
        const bool backward = sameRow && dx > srcx;
        for (int c = 0; c < chunks; ++c) {
            const int i = (backward ? chunks - 1 - c : c) * kChunk;
            const int m = std::min(kChunk, n - i);
            FetchRow(*src, srcx + i, srcy + r, m, buf);
            info.Op(d + i, buf, pat, m);
        }
    }
}

void FillRect(TBitmap& dst, const TRect& r, uint32_t color) {
    Ensure32(dst);
    const TRect c = Intersect(r, Rect(0, 0, dst.Width(), dst.Height()));
    if (c.Empty()) return;
    const Pixel v = PixelOf(color);
    for (int y = c.Top; y < c.Bottom; ++y) std::fill_n(dst.Row32(y) + c.Left, c.Width(), v);
}

}  // namespace saver
