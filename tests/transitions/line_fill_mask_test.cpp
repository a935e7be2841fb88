#include "transitions/line_fill_mask.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "graphics/blit.h"
#include "graphics/flood_fill.h"
#include "graphics/shapes.h"
#include "transitions/mask_geometry.h"

namespace saver {
namespace {

// The reference: the same mask painted on a bitmap with the raster layer's Line and
// flood fill, white 0x00FFFFFF, black 0.
struct Painted {
    TBitmap Bitmap;
    FloodFill Filler;
    Painted(int w, int h) : Bitmap(w, h) { saver::Fill(Bitmap, 0x00FFFFFF); }
    void Line(int x0, int y0, int x1, int y1) { saver::Line(Bitmap, x0, y0, x1, y1, 0); }
    void Fill(int x, int y) { Filler.Fill(Bitmap, x, y, 0); }
    std::vector<char> Black() const {
        std::vector<char> black;
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x) black.push_back(Bitmap.PixelAt(x, y) == 0);
        return black;
    }
};

// The mask's white spans as a grid (1 for black).
std::vector<char> BlackOf(LineFillMask& mask) {
    std::vector<char> black(static_cast<size_t>(mask.Width()) * mask.Height(), 1);
    int lastY = -1, lastX1 = 0;
    mask.ForEachWhiteSpan([&](int y, int x0, int x1) {
        EXPECT_LT(x0, x1);
        EXPECT_TRUE(y > lastY || (y == lastY && x0 > lastX1)) << "spans out of order or touching";
        lastY = y;
        lastX1 = x1;
        for (int x = x0; x < x1; ++x) black[static_cast<size_t>(y) * mask.Width() + x] = 0;
    });
    return black;
}

TEST(LineFillMask, MatchesLinesAndFloodFillPaintedOnABitmap) {
    std::mt19937 rng(11);
    LineFillMask mask;
    for (int round = 0; round < 20000; ++round) {
        const int w = static_cast<int>(rng() % 24), h = static_cast<int>(rng() % 24);
        auto coord = [&](int size) { return static_cast<int>(rng() % (3 * size + 20)) - size - 10; };
        mask.Reset(w, h);
        Painted ref(w, h);
        const int lines = static_cast<int>(rng() % 3);
        int p[2][4];
        for (int i = 0; i < lines; ++i) {
            for (int j = 0; j < 4; ++j) p[i][j] = coord(j % 2 ? h : w);
            mask.AddLine(p[i][0], p[i][1], p[i][2], p[i][3]);
            ref.Line(p[i][0], p[i][1], p[i][2], p[i][3]);
        }
        const bool fill = rng() % 4 != 0;
        const int sx = static_cast<int>(rng() % (w + 2)) - 1, sy = static_cast<int>(rng() % (h + 2)) - 1;
        if (fill) {
            mask.FloodFill(sx, sy);
            ref.Fill(sx, sy);
        }
        ASSERT_EQ(BlackOf(mask), ref.Black()) << "round " << round << " " << w << "x" << h;
    }
}

TEST(LineFillMask, LongLinesFarOutsideTheMask) {
    LineFillMask mask;
    Painted ref(300, 200);
    mask.Reset(300, 200);
    mask.AddLine(-5000, 7000, 4000, -3000);
    ref.Line(-5000, 7000, 4000, -3000);
    mask.AddLine(150, -1, 151, 9000);
    ref.Line(150, -1, 151, 9000);
    mask.FloodFill(0, 0);
    ref.Fill(0, 0);
    EXPECT_EQ(BlackOf(mask), ref.Black());
}

TEST(LineFillMask, SeedOnALineOrOutsideFillsNothing) {
    LineFillMask mask;
    mask.Reset(10, 10);
    mask.AddLine(0, 5, 10, 5);  // row 5, x = 0..9
    mask.FloodFill(3, 5);
    mask.FloodFill(-1, 0);
    mask.FloodFill(0, 10);
    int white = 0;
    mask.ForEachWhiteSpan([&](int, int x0, int x1) { white += x1 - x0; });
    EXPECT_EQ(white, 90);
    mask.FloodFill(9, 9);  // below the line only
    white = 0;
    mask.ForEachWhiteSpan([&](int y, int x0, int x1) {
        EXPECT_LT(y, 5);
        white += x1 - x0;
    });
    EXPECT_EQ(white, 50);
}

TEST(LineFillMask, ResetStartsAllWhiteAtTheNewSize) {
    LineFillMask mask;
    mask.Reset(50, 40);
    mask.AddLine(0, 0, 50, 40);
    mask.FloodFill(49, 0);
    mask.Reset(7, 3);
    int white = 0, rows = 0;
    mask.ForEachWhiteSpan([&](int, int x0, int x1) {
        EXPECT_EQ(x0, 0);
        EXPECT_EQ(x1, 7);
        white += x1 - x0;
        ++rows;
    });
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(white, 21);
}

// The masks of the hands, built as the sweep routines build them.
std::vector<char> SweepMask(SweepKind sweep, int w, int h, int cx) {
    LineFillMask mask;
    mask.Reset(w, h);
    mask.AddSweep(SweepFrameOf(sweep, w, h, cx));
    return BlackOf(mask);
}

// Counts the white (new) pixels of a mask that satisfy a predicate, and all of them.
template <typename P>
std::pair<int, int> WhiteWhere(const std::vector<char>& black, int w, P p) {
    int matching = 0, all = 0;
    for (size_t i = 0; i < black.size(); ++i)
        if (!black[i]) {
            ++all;
            if (p(static_cast<int>(i) % w, static_cast<int>(i) / w)) ++matching;
        }
    return {matching, all};
}

TEST(LineFillMask, SweepMasksShowTheSweptPart) {
    const int w = 200, h = 100;
    // First frame of the left sweep: the hand runs up the left edge, nothing is swept.
    EXPECT_EQ(WhiteWhere(SweepMask(SweepKind::FromLeft, w, h, 0), w, [](int, int) { return true; }).second, 0);
    // Clock at cx = 180: the hand points down; right of the centre column is new.
    {
        const auto white = WhiteWhere(SweepMask(SweepKind::Clock, w, h, 180), w, [](int x, int) { return x > 100; });
        EXPECT_EQ(white.first, 99 * 100);
        EXPECT_EQ(white.second, 99 * 100);
    }
    // Clock at cx = 90: a quarter turn, the upper right quadrant.
    {
        const auto white =
            WhiteWhere(SweepMask(SweepKind::Clock, w, h, 90), w, [](int x, int y) { return x > 100 && y < 49; });
        EXPECT_EQ(white.first, 99 * 49);
        EXPECT_EQ(white.second, 99 * 49);
    }
    // Top sweep half-way: the hand points down from the top middle; the right half.
    {
        const auto white = WhiteWhere(SweepMask(SweepKind::FromTop, w, h, 180), w, [](int x, int) { return x > 100; });
        EXPECT_EQ(white.first, 99 * 100);
        EXPECT_EQ(white.second, 99 * 100);
    }
    // Clock and sweeps on their last frame: all new.
    for (SweepKind s : {SweepKind::FromLeft, SweepKind::FromBottom, SweepKind::Clock})
        EXPECT_EQ(WhiteWhere(SweepMask(s, w, h, 360), w, [](int, int) { return true; }).second, w * h);
}

}  // namespace
}  // namespace saver
