// Every raster operation against a pixel-by-pixel reference, over many random
// operations with random clipping, formats, pattern origins and overlaps. Each side's
// results are reduced to one checksum; on a difference the first operation that
// differed is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>
#include <string>

#include "graphics/raster.h"
#include "support/pictures.h"

namespace saver {
namespace {

using test::Random;

// ---- the reference: one pixel at a time, straight from the definitions ----

bool Inside(const TBitmap& b, long long x, long long y) { return x >= 0 && y >= 0 && x < b.Width() && y < b.Height(); }

Pixel RefCombine(RasterOp rop, Pixel d, Pixel s, Pixel p) {
    switch (rop) {
    case RasterOp::SrcCopy:
        return s;
    case RasterOp::SrcAnd:
        return d & s;
    case RasterOp::SrcPaint:
        return d | s;
    case RasterOp::SrcInvert:
        return d ^ s;
    case RasterOp::NotSrcCopy:
        return ~s & kColorBits;
    case RasterOp::DstInvert:
        return ~d & kColorBits;
    case RasterOp::MergeCopy:
        return s & p;
    case RasterOp::PatAnd:
        return d & p;
    case RasterOp::PatCopy:
        return p;
    case RasterOp::PatInvert:
        return d ^ p;
    case RasterOp::Blackness:
        return 0;
    case RasterOp::Whiteness:
        return kColorBits;
    }
    return 0;
}

void RefBitBlt(TBitmap& dst, int x, int y, int w, int h, const TBitmap* srcIn, int sx, int sy, RasterOp rop,
               const Pattern* pat, int ox, int oy) {
    const bool src = RopUsesSource(rop);
    const TBitmap snapshot = src ? *srcIn : TBitmap();  // reads see the source as it was
    for (long long j = 0; j < h; ++j)
        for (long long i = 0; i < w; ++i) {
            const long long X = x + i, Y = y + j;
            if (!Inside(dst, X, Y)) continue;
            if (src && !Inside(snapshot, sx + i, sy + j)) continue;
            const Pixel s = src ? snapshot.PixelAt(static_cast<int>(sx + i), static_cast<int>(sy + j)) : 0;
            const Pixel p = pat ? pat->Pixels[((Y - oy) % 8 + 8) % 8][((X - ox) % 8 + 8) % 8] : 0;
            Pixel& d = dst.Row32(static_cast<int>(Y))[X];
            d = RefCombine(rop, d, s, p);
        }
}

void RefFill(TBitmap& dst, const TRect& r, uint32_t color) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (Inside(dst, x, y)) dst.Row32(y)[x] = PixelOf(color);
}

void RefStretch(TBitmap& dst, const TRect& r, const TBitmap& src) {
    const long long dw = r.Width(), dh = r.Height();
    if (dw <= 0 || dh <= 0 || src.Empty()) return;
    for (long long j = 0; j < dh; ++j)
        for (long long i = 0; i < dw; ++i) {
            if (!Inside(dst, r.Left + i, r.Top + j)) continue;
            const int sx = static_cast<int>((2 * i + 1) * src.Width() / (2 * dw));
            const int sy = static_cast<int>((2 * j + 1) * src.Height() / (2 * dh));
            dst.Row32(static_cast<int>(r.Top + j))[r.Left + i] = src.PixelAt(sx, sy);
        }
}

bool InEllipse(const TRect& b, long long x, long long y) {
    if (x < b.Left || x >= b.Right || y < b.Top || y >= b.Bottom) return false;
    const long long A = b.Right - b.Left, B = b.Bottom - b.Top;
    const long long X = 2 * x + 1 - (b.Left + b.Right), Y = 2 * y + 1 - (b.Top + b.Bottom);
    return X * X * B * B + Y * Y * A * A <= A * A * B * B;
}

void RefEllipse(TBitmap& dst, const TRect& b, uint32_t pen, uint32_t brush) {
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) {
            if (!InEllipse(b, x, y)) continue;
            const bool interior =
                InEllipse(b, x - 1, y) && InEllipse(b, x + 1, y) && InEllipse(b, x, y - 1) && InEllipse(b, x, y + 1);
            dst.Row32(y)[x] = PixelOf(interior ? brush : pen);
        }
}

void RefLine(TBitmap& dst, int x0, int y0, int x1, int y1, uint32_t color) {
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    for (long long k = 0; k < n; ++k) {
        // Along the major axis one pixel a step; across it the nearest, halves away from
        // the start.
        long long x, y;
        if (std::llabs(dx) >= std::llabs(dy)) {
            x = x0 + (dx < 0 ? -k : k);
            const long long off = (2 * k * std::llabs(dy) + n) / (2 * n);
            y = y0 + (dy < 0 ? -off : off);
        } else {
            y = y0 + (dy < 0 ? -k : k);
            const long long off = (2 * k * std::llabs(dx) + n) / (2 * n);
            x = x0 + (dx < 0 ? -off : off);
        }
        if (Inside(dst, x, y)) dst.Row32(static_cast<int>(y))[x] = PixelOf(color);
    }
}

void RefFloodFill(TBitmap& dst, int x, int y, uint32_t color) {
    if (!Inside(dst, x, y)) return;
    const Pixel target = dst.Row32(y)[x], fill = PixelOf(color);
    if (target == fill) return;
    std::deque<std::pair<int, int>> queue{{x, y}};
    dst.Row32(y)[x] = fill;
    while (!queue.empty()) {
        auto [px, py] = queue.front();
        queue.pop_front();
        const int nx[4] = {px - 1, px + 1, px, px}, ny[4] = {py, py, py - 1, py + 1};
        for (int k = 0; k < 4; ++k)
            if (Inside(dst, nx[k], ny[k]) && dst.Row32(ny[k])[nx[k]] == target) {
                dst.Row32(ny[k])[nx[k]] = fill;
                queue.push_back({nx[k], ny[k]});
            }
    }
}

// ---- random operands ----

uint64_t Hash(const TBitmap& b, uint64_t h) {
    h ^= static_cast<uint64_t>(b.Width()) * 31 + b.Height();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) h = (h ^ b.PixelAt(x, y)) * 0x100000001B3ull;
    return h;
}

// Few distinct colours, so that fills find regions and AND/OR meet equal bits.
TBitmap RandomBitmap(Random& rnd, PixelFormat format, int maxSide) {
    TBitmap b(rnd.In(0, maxSide), rnd.In(0, maxSide), format);
    const Pixel colours[4] = {0, kColorBits, rnd.Next() & kColorBits, rnd.Next() & kColorBits};
    if (format == PixelFormat::pf8bit)
        for (Pixel& p : b.Palette()) p = rnd.Next() & kColorBits;
    for (int y = 0; y < b.Height(); ++y) {
        uint8_t* row = b.Row(y);
        for (int x = 0; x < b.Width(); ++x) {
            const Pixel c = colours[rnd.Next() % (rnd.Next() % 2 ? 2 : 4)];
            switch (format) {
            case PixelFormat::pf8bit:
                row[x] = static_cast<uint8_t>(rnd.Next());
                break;
            case PixelFormat::pf24bit:
                row[3 * x] = c & 0xFF;
                row[3 * x + 1] = (c >> 8) & 0xFF;
                row[3 * x + 2] = (c >> 16) & 0xFF;
                break;
            default:
                b.Row32(y)[x] = c;
                break;
            }
        }
    }
    return b;
}

PixelFormat RandomFormat(Random& rnd) {
    const int k = rnd.In(0, 3);
    return k == 0 ? PixelFormat::pf8bit : k == 1 ? PixelFormat::pf24bit : PixelFormat::pf32bit;
}

Pattern RandomPattern(Random& rnd) {
    Pattern p;
    for (auto& row : p.Pixels)
        for (Pixel& v : row) v = rnd.Next() % 2 ? rnd.Next() & kColorBits : (rnd.Next() % 2 ? 0 : kColorBits);
    return p;
}

TRect RandomRect(Random& rnd, int lo, int hi) {
    const int l = rnd.In(lo, hi), t = rnd.In(lo, hi);
    return Rect(l, t, l + rnd.In(-3, hi - lo), t + rnd.In(-3, hi - lo));
}

// One random operation applied through the given raster layer, described in words.
struct Op {
    std::function<void(TBitmap& dst, TBitmap* src)> Apply;
    std::string Text;
};

struct Layer {
    decltype(&BitBlt) Blit;
    decltype(&FillRect) FillR;
    decltype(&StretchDraw) Stretch;
    decltype(&Ellipse) Ell;
    decltype(&Line) Ln;
    void (*Flood)(TBitmap&, int, int, uint32_t);
};

void FastFlood(TBitmap& dst, int x, int y, uint32_t color) {
    static FloodFill fill;  // kept, as a caller would keep it
    fill.Fill(dst, x, y, color);
}

const Layer kFast{BitBlt, FillRect, StretchDraw, Ellipse, Line, FastFlood};
const Layer kReference{RefBitBlt, RefFill, RefStretch, RefEllipse, RefLine, RefFloodFill};

enum class Kind { Blit, Fill, Stretch, Ellipse, Line, Flood };

// Runs count operations of one kind on both layers; returns the first one whose
// results differ, or an empty text.
std::string Compare(Kind kind, int count, uint64_t seed, uint64_t& fastSum, uint64_t& refSum) {
    fastSum = refSum = 0xCBF29CE484222325ull;
    std::string first;
    for (int i = 0; i < count; ++i) {
        Random rnd(seed + i);
        const TBitmap dst0 = RandomBitmap(rnd, PixelFormat::pf32bit, 24);
        const TBitmap src0 = RandomBitmap(rnd, RandomFormat(rnd), 24);
        const bool alias = rnd.In(0, 7) == 0;
        std::ostringstream text;
        uint64_t sums[2];
        // The same draws of rnd for both layers: take the operands first.
        const int x = rnd.In(-30, 30), y = rnd.In(-30, 30), w = rnd.In(-2, 40), h = rnd.In(-2, 40);
        const int sx = rnd.In(-30, 30), sy = rnd.In(-30, 30);
        const RasterOp rop = static_cast<RasterOp>(rnd.In(0, 11));
        const Pattern pat = RandomPattern(rnd);
        const int ox = rnd.In(-20, 20), oy = rnd.In(-20, 20);
        const TRect r = RandomRect(rnd, -30, 30);
        const uint32_t c1 = rnd.Next() & kColorBits, c2 = rnd.Next() % 2 ? rnd.Next() & kColorBits : c1;
        const int x1 = rnd.In(-40, 40), y1 = rnd.In(-40, 40);
        const int fx = rnd.In(-1, dst0.Width()), fy = rnd.In(-1, dst0.Height());
        const uint32_t fillColor = rnd.Next() % 2 ? 0x00FFFFFF : 0;
        for (int side = 0; side < 2; ++side) {
            const Layer& L = side == 0 ? kFast : kReference;
            TBitmap dst = dst0;
            TBitmap src = src0;
            switch (kind) {
            case Kind::Blit:
                L.Blit(dst, x, y, w, h, alias ? &dst : &src, sx, sy, rop, &pat, ox, oy);
                text.str("");
                text << "BitBlt(" << dst0.Width() << "x" << dst0.Height() << ", " << x << ", " << y << ", " << w << ", "
                     << h << ", " << (alias ? "itself" : "src ") << src0.Width() << "x" << src0.Height() << " format "
                     << static_cast<int>(src0.Format()) << ", " << sx << ", " << sy << ", rop " << static_cast<int>(rop)
                     << ", origin " << ox << ", " << oy << ")";
                break;
            case Kind::Fill:
                L.FillR(dst, r, c1);
                text.str("");
                text << "FillRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
                break;
            case Kind::Stretch:
                L.Stretch(dst, r, src);
                text.str("");
                text << "StretchDraw(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << " from "
                     << src0.Width() << "x" << src0.Height() << ")";
                break;
            case Kind::Ellipse:
                L.Ell(dst, r, c1, c2);
                text.str("");
                text << "Ellipse(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
                break;
            case Kind::Line:
                L.Ln(dst, x, y, x1, y1, c1);
                text.str("");
                text << "Line(" << x << ", " << y << ", " << x1 << ", " << y1 << ")";
                break;
            case Kind::Flood:
                L.Flood(dst, fx, fy, fillColor);
                text.str("");
                text << "FloodFill(" << fx << ", " << fy << ")";
                break;
            }
            sums[side] = Hash(dst, 0);
        }
        fastSum = (fastSum ^ sums[0]) * 0x100000001B3ull;
        refSum = (refSum ^ sums[1]) * 0x100000001B3ull;
        if (sums[0] != sums[1] && first.empty())
            first = "operation " + std::to_string(i) + " on " + std::to_string(dst0.Width()) + "x" +
                    std::to_string(dst0.Height()) + ": " + text.str();
    }
    return first;
}

struct KindCase {
    const char* Name;
    Kind K;
    int Count;
};

class RasterAgainstReference : public ::testing::TestWithParam<KindCase> {};

TEST_P(RasterAgainstReference, SameChecksum) {
    const KindCase& c = GetParam();
    uint64_t fast, ref;
    const std::string first = Compare(c.K, c.Count, 1000003ull * static_cast<int>(c.K), fast, ref);
    EXPECT_EQ(fast, ref) << "first difference: " << first;
}

INSTANTIATE_TEST_SUITE_P(
    AllOperations, RasterAgainstReference,
    ::testing::Values(KindCase{"BitBlt", Kind::Blit, 400000}, KindCase{"FillRect", Kind::Fill, 100000},
                      KindCase{"StretchDraw", Kind::Stretch, 200000}, KindCase{"Ellipse", Kind::Ellipse, 100000},
                      KindCase{"Line", Kind::Line, 100000}, KindCase{"FloodFill", Kind::Flood, 100000}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace saver
