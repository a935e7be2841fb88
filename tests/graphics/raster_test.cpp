// Raster operations on cases worked out by hand: clipping at every edge, negative
// origins, brush origins, stretch sampling, the ellipse and line pixels, fill bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/raster.h"
#include "resources/patterns.h"
#include "support/pictures.h"

namespace saver {
namespace {

using test::Noise;
using test::Random;
using test::Solid;

// A small picture as text: one character per pixel, '#' for ink, '.' for the rest.
std::vector<std::string> Picture(const TBitmap& b, Pixel ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) row += b.PixelAt(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct BlitCase {
    int x, y, w, h, sx, sy;
    TRect changed;  // in dst; dst pixel (X, Y) there shows src (X - x + sx, Y - y + sy)
};

class BlitClipping : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitClipping, CopiesOnlyWhatLiesInBothBitmaps) {
    const BlitCase& c = GetParam();
    const TBitmap src = Noise(10, 8, 1);
    TBitmap dst = Noise(12, 9, 2);
    const TBitmap before = dst;
    BitBlt(dst, c.x, c.y, c.w, c.h, &src, c.sx, c.sy, RasterOp::SrcCopy);
    for (int Y = 0; Y < dst.Height(); ++Y)
        for (int X = 0; X < dst.Width(); ++X) {
            const bool in = X >= c.changed.Left && X < c.changed.Right && Y >= c.changed.Top && Y < c.changed.Bottom;
            const Pixel want = in ? src.PixelAt(X - c.x + c.sx, Y - c.y + c.sy) : before.PixelAt(X, Y);
            ASSERT_EQ(dst.PixelAt(X, Y), want) << "(" << X << ", " << Y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(EveryEdge, BlitClipping,
                         ::testing::Values(BlitCase{2, 1, 5, 4, 3, 2, Rect(2, 1, 7, 5)},        // inside both
                                           BlitCase{-3, 0, 10, 8, 0, 0, Rect(0, 0, 7, 8)},      // dst left
                                           BlitCase{0, -2, 10, 8, 0, 0, Rect(0, 0, 10, 6)},     // dst top
                                           BlitCase{8, 0, 10, 8, 0, 0, Rect(8, 0, 12, 8)},      // dst right
                                           BlitCase{0, 6, 10, 8, 0, 0, Rect(0, 6, 10, 9)},      // dst bottom
                                           BlitCase{2, 2, 10, 8, -3, -1, Rect(5, 3, 12, 9)},    // src left and top
                                           BlitCase{0, 0, 12, 9, 4, 5, Rect(0, 0, 6, 3)},       // src right and bottom
                                           BlitCase{-4, -4, 30, 30, -2, -3, Rect(0, 0, 8, 7)},  // both, all sides
                                           BlitCase{3, 3, 0, 5, 0, 0, Rect(0, 0, 0, 0)},        // empty
                                           BlitCase{3, 3, -4, 5, 0, 0, Rect(0, 0, 0, 0)},       // negative width
                                           BlitCase{12, 0, 5, 5, 0, 0, Rect(0, 0, 0, 0)},       // beyond the right
                                           BlitCase{0, 0, 5, 5, 10, 0, Rect(0, 0, 0, 0)},       // source beyond
                                           BlitCase{2147483000, 0, 5000, 5, 0, 0, Rect(0, 0, 0, 0)},  // far away
                                           BlitCase{-2147483000, 0, 2147483000, 5, 0, 0, Rect(0, 0, 0, 0)}));

TEST(Blit, CombinesColourBitsOnly) {
    TBitmap d = Solid(4, 1, 0x00F0F0F0);
    const TBitmap s = Solid(4, 1, 0x000FFF0F);
    TBitmap a = d, o = d, x = d, n = d, i = d;
    Draw(a, 0, 0, s, RasterOp::SrcAnd);
    Draw(o, 0, 0, s, RasterOp::SrcPaint);
    Draw(x, 0, 0, s, RasterOp::SrcInvert);
    Draw(n, 0, 0, s, RasterOp::NotSrcCopy);
    BitBlt(i, 0, 0, 4, 1, nullptr, 0, 0, RasterOp::DstInvert);
    EXPECT_EQ(a.Row32(0)[0], PixelOf(0x0000F000));
    EXPECT_EQ(o.Row32(0)[0], PixelOf(0x00FFFFFF));
    EXPECT_EQ(x.Row32(0)[0], PixelOf(0x00FF0FFF));
    EXPECT_EQ(n.Row32(0)[0], PixelOf(0x00F000F0));
    EXPECT_EQ(i.Row32(0)[0], PixelOf(0x000F0F0F));
    BitBlt(i, 0, 0, 4, 1, nullptr, 0, 0, RasterOp::DstInvert);
    EXPECT_EQ(i.Row32(0)[3], d.Row32(0)[3]) << "inverting twice restores";
}

TEST(Blit, OverlappingCopiesWithinOneBitmapReadTheOldPixels) {
    for (auto [dx, dy] : {std::pair{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {2, 2}, {-2, -1}}) {
        TBitmap b = Noise(700, 6, 3);  // wider than the transfer's buffer
        const TBitmap before = b;
        BitBlt(b, 3 + dx, 2 + dy, 690, 2, &b, 3, 2, RasterOp::SrcPaint);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 690; ++x)
                ASSERT_EQ(b.PixelAt(3 + dx + x, 2 + dy + y),
                          before.PixelAt(3 + dx + x, 2 + dy + y) | before.PixelAt(3 + x, 2 + y))
                    << dx << "," << dy;
    }
}

TEST(Blit, PatternIsLaidFromTheBrushOrigin) {
    const Pattern brush0 = PatternOfRows(FindPatternResource("BRUSH0"));
    // BRUSH0 is black at (1, 1), (5, 1), (1, 5), (5, 5).
    for (auto [ox, oy] : {std::pair{0, 0}, {3, 5}, {-1, -9}, {13, 2}}) {
        TBitmap b = Solid(16, 16, 0x00FFFFFF);
        BitBlt(b, 2, 3, 12, 11, nullptr, 0, 0, RasterOp::PatAnd, &brush0, ox, oy);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int px = ((x - ox) % 8 + 8) % 8, py = ((y - oy) % 8 + 8) % 8;
                const bool inside = x >= 2 && x < 14 && y >= 3 && y < 14;
                const bool black = inside && (px == 1 || px == 5) && (py == 1 || py == 5);
                ASSERT_EQ(b.PixelAt(x, y), black ? 0u : kColorBits) << x << "," << y << " origin " << ox << "," << oy;
            }
    }
}

TEST(Blit, MergeCopyTakesTheSourceWherePatternIsWhite) {
    const Pattern inverse = Inverted(PatternOfRows(FindPatternResource("BRUSH0")));
    const TBitmap src = Noise(9, 9, 4);
    TBitmap dst = Noise(9, 9, 5);
    BitBlt(dst, 0, 0, 9, 9, &src, 0, 0, RasterOp::MergeCopy, &inverse, 0, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool white = (x % 8 == 1 || x % 8 == 5) && (y % 8 == 1 || y % 8 == 5);
            EXPECT_EQ(dst.PixelAt(x, y), white ? src.PixelAt(x, y) : 0u);
        }
}

TEST(Fill, ConvertsTheColourAndClips) {
    TBitmap b(5, 4);
    FillRect(b, Rect(-2, 2, 3, 9), 0x00332211);
    EXPECT_EQ(b.Row(3)[0], 0x33);  // blue
    EXPECT_EQ(b.Row(3)[1], 0x22);  // green
    EXPECT_EQ(b.Row(3)[2], 0x11);  // red
    EXPECT_EQ(b.Row(3)[3], 0x00);
    EXPECT_EQ(Picture(b, PixelOf(0x00332211)), (std::vector<std::string>{".....", ".....", "###..", "###.."}));
}

TEST(Fill, DrawingOnADecodedFormatConvertsItFirst) {
    TBitmap b(3, 1, PixelFormat::pf24bit);
    b.Row(0)[3] = 9;  // blue of pixel 1
    FillRect(b, Rect(2, 0, 3, 1), 0x000000FF);
    EXPECT_EQ(b.Format(), PixelFormat::pf32bit);
    EXPECT_EQ(b.PixelAt(1, 0), 9u);
    EXPECT_EQ(b.PixelAt(2, 0), PixelOf(0x000000FF));
}

struct StretchCase {
    int srcWidth;
    TRect r;
    std::vector<int> columns;  // source column shown in dst columns 0.. (-1: untouched)
};

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, SamplesTheSourceUnderEachPixelCentre) {
    const StretchCase& c = GetParam();
    TBitmap src(c.srcWidth, 1);
    for (int x = 0; x < c.srcWidth; ++x) src.Row32(0)[x] = 100 + x;
    TBitmap dst = Solid(static_cast<int>(c.columns.size()), 1, 0);
    StretchDraw(dst, c.r, src);
    for (size_t x = 0; x < c.columns.size(); ++x)
        EXPECT_EQ(dst.PixelAt(static_cast<int>(x), 0), c.columns[x] < 0 ? 0u : 100u + c.columns[x]) << x;
}

INSTANTIATE_TEST_SUITE_P(Cases, Stretch,
                         ::testing::Values(StretchCase{2, Rect(0, 0, 4, 1), {0, 0, 1, 1}},  // doubled
                                           StretchCase{4, Rect(0, 0, 2, 1), {1, 3}},        // halved
                                           StretchCase{3, Rect(0, 0, 2, 1), {0, 2}},
                                           StretchCase{3, Rect(1, 0, 4, 1), {-1, 0, 1, 2}},  // same width, moved
                                           StretchCase{2, Rect(-2, 0, 4, 1), {0, 1, 1, 1}},  // clipped left
                                           StretchCase{5, Rect(2, 0, 2, 1), {-1, -1, -1}},   // empty
                                           StretchCase{
                                               2, Rect(0, 0, 5, 1), {0, 0, 1, 1, 1}}));  // centre 2.5 on the edge

TEST(Stretch, RowsRepeatAndDrop) {
    TBitmap src(1, 3);
    for (int y = 0; y < 3; ++y) src.Row32(y)[0] = y + 1;
    TBitmap tall(1, 6), flat(1, 2);
    StretchDraw(tall, Rect(0, 0, 1, 6), src);
    StretchDraw(flat, Rect(0, 0, 1, 2), src);
    const Pixel tallWant[6] = {1, 1, 2, 2, 3, 3};
    for (int y = 0; y < 6; ++y) EXPECT_EQ(tall.PixelAt(0, y), tallWant[y]);
    EXPECT_EQ(flat.PixelAt(0, 0), 1u);
    EXPECT_EQ(flat.PixelAt(0, 1), 3u);
}

TEST(Ellipse, FiveByFiveHasAOnePixelOutline) {
    TBitmap b = Solid(7, 7, 0);
    Ellipse(b, Rect(1, 1, 6, 6), 0x000000FF, 0x00FFFFFF);
    EXPECT_EQ(Picture(b, PixelOf(0x000000FF)),
              (std::vector<std::string>{".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."}));
    EXPECT_EQ(Picture(b, kColorBits),
              (std::vector<std::string>{".......", ".......", "..###..", "..###..", "..###..", ".......", "......."}));
}

TEST(Ellipse, WideBoxAndClipping) {
    TBitmap b = Solid(8, 3, 0);
    Ellipse(b, Rect(0, 0, 8, 3), 0x00FFFFFF, 0x00FFFFFF);
    EXPECT_EQ(Picture(b, kColorBits), (std::vector<std::string>{".######.", "########", ".######."}));
    TBitmap c = Solid(4, 3, 0);
    Ellipse(c, Rect(-4, 0, 4, 3), 0x00FFFFFF, 0x00FFFFFF);
    EXPECT_EQ(Picture(c, kColorBits), (std::vector<std::string>{"###.", "####", "###."}));
    TBitmap e = Solid(3, 3, 0);
    Ellipse(e, Rect(2, 2, 2, 5), 0x00FFFFFF, 0x00FFFFFF);
    EXPECT_EQ(Picture(e, kColorBits), (std::vector<std::string>{"...", "...", "..."})) << "empty box";
}

TEST(Line, NearestPixelsWithoutTheEndPoint) {
    TBitmap b = Solid(6, 4, 0);
    Line(b, 0, 0, 4, 1, 0x00FFFFFF);  // the ideal line is at y = 0.5 for x = 2
    Line(b, 5, 0, 5, 3, 0x00FFFFFF);
    Line(b, 2, 3, 2, 3, 0x00FFFFFF);  // no length, nothing
    EXPECT_EQ(Picture(b, kColorBits), (std::vector<std::string>{"##...#", "..##.#", ".....#", "......"}));
}

TEST(Line, StartingFarOutsideIsClipped) {
    TBitmap a = Solid(10, 10, 0), b = Solid(10, 10, 0);
    Line(a, -1000, -1000, 1000, 1000, 0x00FFFFFF);
    for (int i = 0; i < 10; ++i) b.Row32(i)[i] = kColorBits;
    EXPECT_TRUE(test::SamePixels(a, b));
}

TEST(Line, IsABarrierToTheFill) {
    // Lines from above the bitmap to below it; a fill from the left edge never reaches
    // a pixel right of the line in its row.
    FloodFill fill;
    for (int i = 0; i < 2000; ++i) {
        Random rnd(i);
        const int w = rnd.In(3, 40), h = rnd.In(2, 40);
        TBitmap b = Solid(w, h, 0x00FFFFFF);
        const int x0 = rnd.In(1, w - 1), x1 = rnd.In(0, w - 1);
        Line(b, x0, -1 - rnd.In(0, 3), x1, h + rnd.In(0, 3), 0);
        std::vector<int> left(h, -1), right(h, -1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (b.PixelAt(x, y) == 0) {
                    if (left[y] < 0) left[y] = x;
                    right[y] = x;
                }
        ASSERT_GE(left[0], 0) << "the line crosses every row";
        if (left[0] == 0) continue;
        fill.Fill(b, 0, 0, 0x000000FF);
        for (int y = 0; y < h; ++y) {
            ASSERT_GE(left[y], 0);
            for (int x = right[y] + 1; x < w; ++x) ASSERT_EQ(b.PixelAt(x, y), kColorBits) << "case " << i;
        }
    }
}

TEST(FloodFill, FillsTheSeedsRegionOnly) {
    TBitmap b = Solid(6, 4, 0x00FFFFFF);
    Line(b, 3, 0, 3, 4, 0);
    b.Row32(1)[1] = 0;  // an island of another colour inside
    FloodFill fill;
    fill.Fill(b, 0, 3, 0x000000FF);
    const Pixel red = PixelOf(0x000000FF);
    EXPECT_EQ(Picture(b, red), (std::vector<std::string>{"###...", "#.#...", "###...", "###..."}));
    const TBitmap before = b;
    fill.Fill(b, 1, 0, 0x000000FF);   // already the fill colour
    fill.Fill(b, -1, 0, 0x00000000);  // outside
    fill.Fill(b, 0, 4, 0x00000000);
    EXPECT_TRUE(test::SamePixels(b, before));
}

TEST(FloodFill, ReachesAroundCorners) {
    // A spiral corridor: every part is reachable only through turns up and down.
    const std::vector<std::string> maze = {"#######", "#.....#", "#.###.#", "#.#...#", "#.#####", "#......"};
    TBitmap b(7, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) b.Row32(y)[x] = maze[y][x] == '#' ? 0 : kColorBits;
    FloodFill fill;
    fill.Fill(b, 3, 3, 0x000000FF);
    EXPECT_EQ(Picture(b, kColorBits),
              (std::vector<std::string>{".......", ".......", ".......", ".......", ".......", "......."}));
}

}  // namespace
}  // namespace saver
