// The wipe and block-fill transitions frame by frame: frame counts, what each frame
// reveals, reversed bands, the corrections of steps and block sizes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "transitions/effect_routines.h"
#include "transitions/transition_run.h"

namespace saver {
namespace {

using test::SamePixels;
using test::TransitionRun;
using test::TransitionSetup;

enum Type {
    kWipeRight = 2,
    kWipeLeft,
    kWipeDown,
    kWipeUp,
    kDiagonalFromTopLeft,
    kDiagonalFromBottomRight,
    kDiagonalFromBottomLeft,
    kDiagonalFromTopRight,
    kOpenFromMiddleRow = 11,
    kCloseToMiddleRow,
    kOpenFromMiddleColumn,
    kCloseToMiddleColumn,
    kBoxIn,
    kBoxOut,
    kBlocksByRows = 29,
    kBlocksByRowsFromRight,
    kBlocksByColumns,
    kBlocksByColumnsFromBottom,
};

struct CountCase {
    const char* what;
    int type, w, h, sx, sy, frames;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what; }

class FrameCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(FrameCount, EndsOnTheFirstFrameThatMeetsItsCondition) {
    const CountCase& c = GetParam();
    TransitionSetup s;
    s.Type = c.type;
    s.PictureWidth = c.w;
    s.PictureHeight = c.h;
    s.AreaWidth = std::max(c.w, 1) + 7;
    s.AreaHeight = std::max(c.h, 1) + 5;
    s.PosX = 3;
    s.PosY = 2;
    s.StepX = c.sx;
    s.StepY = c.sy;
    TransitionRun run(s);
    EXPECT_EQ(run.RunToEnd(), c.frames);
    EXPECT_TRUE(SamePixels(run.effect.Output(), run.final));
    EXPECT_TRUE(SamePixels(run.effect.Base(), run.effect.Output()));
}

INSTANTIATE_TEST_SUITE_P(
    Wipes, FrameCount,
    ::testing::Values(
        CountCase{"WipeRight W=10 sx=4: cx = 0, 4, 8, 12", kWipeRight, 10, 5, 4, 4, 4},
        CountCase{"WipeLeft W=10 sx=4", kWipeLeft, 10, 5, 4, 4, 4},
        CountCase{"WipeDown H=10 sy=3", kWipeDown, 5, 10, 4, 3, 5},
        CountCase{"WipeUp H=12 sy=4: 12 is reached exactly", kWipeUp, 5, 12, 1, 4, 4},
        CountCase{"DiagonalFromTopLeft 8x4 by 4: cx = 0 .. 12", kDiagonalFromTopLeft, 8, 4, 4, 4, 4},
        CountCase{"DiagonalFromBottomRight 8x4 by 4", kDiagonalFromBottomRight, 8, 4, 4, 4, 4},
        CountCase{"DiagonalFromBottomLeft 13x7 by 3", kDiagonalFromBottomLeft, 13, 7, 3, 2, 8},
        CountCase{"DiagonalFromTopRight 13x7 by 3", kDiagonalFromTopRight, 13, 7, 3, 2, 8},
        CountCase{"OpenFromMiddleRow H=9 sy=4: cy = 0, 4, 8", kOpenFromMiddleRow, 3, 9, 1, 4, 3},
        CountCase{"CloseToMiddleRow H=9 sy=4", kCloseToMiddleRow, 3, 9, 1, 4, 3},
        CountCase{"OpenFromMiddleColumn W=9 sx=4", kOpenFromMiddleColumn, 9, 3, 4, 1, 3},
        CountCase{"CloseToMiddleColumn W=10 sx=2: cx > 5", kCloseToMiddleColumn, 10, 3, 2, 1, 4},
        CountCase{"BoxOut 100x40 by 4: until cx = 52", kBoxOut, 100, 40, 4, 4, 14},
        CountCase{"BoxIn 100x40 by 4", kBoxIn, 100, 40, 4, 4, 14},
        CountCase{"BoxOut needs both: cy passes 20 at 21, cx passes 5 at 6", kBoxOut, 10, 40, 1, 1, 22},
        CountCase{"BlocksByRows 50x50 by 25", kBlocksByRows, 50, 50, 25, 25, 4},
        CountCase{"BlocksByRows 51x50 by 25: three a row", kBlocksByRows, 51, 50, 25, 25, 6},
        CountCase{"BlocksByRowsFromRight 60x50 by 25", kBlocksByRowsFromRight, 60, 50, 25, 25, 6},
        CountCase{"BlocksByColumns 50x50 by 25: two blocks below each column", kBlocksByColumns, 50, 50, 25, 25, 8},
        CountCase{"BlocksByColumnsFromBottom 50x60 by 25", kBlocksByColumnsFromBottom, 50, 60, 25, 25, 6},
        CountCase{"empty WipeRight", kWipeRight, 0, 0, 4, 4, 1}, CountCase{"empty WipeUp", kWipeUp, 0, 0, 4, 4, 1},
        CountCase{"empty DiagonalFromTopRight", kDiagonalFromTopRight, 0, 0, 4, 4, 1},
        // A column ends only at y - sy >= H, so even an empty picture needs a second block.
        CountCase{"empty BlocksByColumns", kBlocksByColumns, 0, 0, 4, 4, 2},
        CountCase{"empty BlocksByColumnsFromBottom", kBlocksByColumnsFromBottom, 0, 0, 4, 4, 1},
        CountCase{"empty BlocksByRowsFromRight", kBlocksByRowsFromRight, 0, 0, 4, 4, 1},
        CountCase{"empty OpenFromMiddleRow: needs cy > 0", kOpenFromMiddleRow, 0, 0, 4, 4, 2},
        CountCase{"empty CloseToMiddleColumn", kCloseToMiddleColumn, 0, 0, 4, 4, 2},
        CountCase{"empty BoxIn", kBoxIn, 0, 0, 4, 4, 2}, CountCase{"empty BoxOut", kBoxOut, 0, 0, 4, 4, 2}));

// Steps below 1 would never reach the limits; they count as 4. Steps beyond any
// picture act as the largest step and must not overflow.
INSTANTIATE_TEST_SUITE_P(
    CorrectedSteps, FrameCount,
    ::testing::Values(
        CountCase{"WipeRight sx=0 as 4", kWipeRight, 10, 5, 0, 4, 4},
        CountCase{"WipeLeft sx=-7 as 4", kWipeLeft, 10, 5, -7, 4, 4},
        CountCase{"WipeDown sy=INT_MIN as 4", kWipeDown, 5, 10, 4, INT_MIN, 4},
        CountCase{"DiagonalFromTopLeft steps 0 as 4", kDiagonalFromTopLeft, 8, 4, 0, 0, 4},
        CountCase{"OpenFromMiddleColumn sx=0 as 4", kOpenFromMiddleColumn, 9, 3, 0, 1, 3},
        CountCase{"BoxOut steps 0 as 4", kBoxOut, 100, 40, 0, 0, 14},
        CountCase{"WipeRight sx=INT_MAX", kWipeRight, 10, 5, INT_MAX, 4, 2},
        CountCase{"DiagonalFromBottomRight INT_MAX", kDiagonalFromBottomRight, 10, 5, INT_MAX, INT_MAX, 2},
        CountCase{"CloseToMiddleRow INT_MAX", kCloseToMiddleRow, 10, 5, 4, INT_MAX, 2},
        CountCase{"BoxIn INT_MAX", kBoxIn, 10, 5, INT_MAX, INT_MAX, 2},
        CountCase{"BlocksByRows INT_MAX", kBlocksByRows, 10, 5, INT_MAX, INT_MAX, 1},
        CountCase{"BlocksByRowsFromRight INT_MAX", kBlocksByRowsFromRight, 10, 5, INT_MAX, INT_MAX, 1},
        CountCase{"BlocksByColumns INT_MAX: blocks at 0, 1 and 2 steps", kBlocksByColumns, 10, 5, INT_MAX, INT_MAX, 3},
        CountCase{"BlocksByColumnsFromBottom INT_MAX", kBlocksByColumnsFromBottom, 10, 5, INT_MAX, INT_MAX, 1}));

// Block sizes below 1 become a tenth of the picture's side: about ten blocks a side,
// whatever the picture's size.
TEST(BlockSizeCorrection, ScreenSizedFillTakesAboutAHundredFrames) {
    const struct {
        int type, frames;
    } cases[] = {{kBlocksByRows, 100},
                 {kBlocksByRowsFromRight, 100},
                 {kBlocksByColumns, 10 * 12},
                 {kBlocksByColumnsFromBottom, 100}};
    for (auto c : cases)
        for (int size : {0, -5}) {
            TransitionSetup s;
            s.Type = c.type;
            s.AreaWidth = s.PictureWidth = 1920;
            s.AreaHeight = s.PictureHeight = 1080;
            s.StepX = s.StepY = size;
            TransitionRun run(s);
            EXPECT_EQ(run.RunToEnd(), c.frames) << c.type << " size " << size;
            EXPECT_TRUE(SamePixels(run.effect.Output(), run.final)) << c.type;
        }
    EXPECT_EQ(BlockSize(0, 1920), 192);
    EXPECT_EQ(BlockSize(0, 1081), 109);
    EXPECT_EQ(BlockSize(-1, 7), 1);
    EXPECT_EQ(BlockSize(0, 0), 1);
}

// Steps the run and checks after every frame that exactly the listed rectangles (in
// picture coordinates, the picture at PosX, PosY) have been revealed.
void ExpectReveals(TransitionRun& run, int posX, int posY, const std::vector<std::vector<TRect>>& frames) {
    std::vector<TRect> shown;
    for (size_t k = 0; k < frames.size(); ++k) {
        const bool more = run.effect.Step();
        EXPECT_EQ(more, k + 1 < frames.size()) << "frame " << k + 1;
        shown.clear();
        for (const TRect& r : frames[k])
            shown.push_back(Rect(r.Left + posX, r.Top + posY, r.Right + posX, r.Bottom + posY));
        ASSERT_TRUE(SamePixels(run.effect.Output(), run.Revealed(shown))) << "frame " << k + 1;
    }
}

TEST(EdgeWipes, WipeRightRevealsColumnsFromTheLeft) {
    TransitionSetup s{kWipeRight, 30, 20, 10, 6, 5, 7, 4, 4};
    TransitionRun run(s);
    ExpectReveals(run, 5, 7, {{}, {Rect(0, 0, 4, 6)}, {Rect(0, 0, 8, 6)}, {Rect(0, 0, 10, 6)}});
}

TEST(EdgeWipes, WipeLeftEndsAtThePicturesOwnLeftEdge) {
    // The last frame copies from x = -2; only the picture's columns are drawn.
    TransitionSetup s{kWipeLeft, 30, 20, 10, 6, 5, 7, 4, 4};
    TransitionRun run(s);
    ExpectReveals(run, 5, 7, {{}, {Rect(6, 0, 10, 6)}, {Rect(2, 0, 10, 6)}, {Rect(0, 0, 10, 6)}});
}

TEST(EdgeWipes, WipeDownAndUpRevealRows) {
    TransitionSetup s{kWipeDown, 30, 20, 10, 6, 0, 0, 4, 4};
    TransitionRun down(s);
    ExpectReveals(down, 0, 0, {{}, {Rect(0, 0, 10, 4)}, {Rect(0, 0, 10, 6)}});
    s.Type = kWipeUp;
    TransitionRun up(s);
    ExpectReveals(up, 0, 0, {{}, {Rect(0, 2, 10, 6)}, {Rect(0, 0, 10, 6)}});
}

// After the frame with counter cx, band b (the bands counted from the starting edge,
// sy rows each) shows the columns that any block so far has covered.
TEST(DiagonalWipes, StaircaseAtFortyFiveDegrees) {
    const int W = 13, H = 7, sx = 3, sy = 2;
    for (int type : {kDiagonalFromTopLeft, kDiagonalFromBottomRight, kDiagonalFromBottomLeft, kDiagonalFromTopRight}) {
        TransitionSetup s{type, 20, 12, W, H, 4, 3, sx, sy};
        TransitionRun run(s);
        const bool fromBottom = type == kDiagonalFromBottomLeft || type == kDiagonalFromTopRight;
        const bool fromRight = type == kDiagonalFromBottomRight || type == kDiagonalFromTopRight;
        std::vector<std::vector<TRect>> frames;
        for (int cx = 0;; cx += sx) {
            std::vector<TRect> rects;
            for (int y = 0; y <= H; y += sy) {
                const int top = fromBottom ? H - y - sy : y;
                const int d = W + H - cx;
                rects.push_back(fromRight ? Rect(std::max(0, d - y - sx), top, W, top + sy)
                                          : Rect(0, top, std::min(W, cx - y + sx), top + sy));
            }
            for (TRect& r : rects) r = Intersect(r, Rect(0, 0, W, H));
            frames.push_back(rects);
            if (cx >= W + H) break;
        }
        ExpectReveals(run, 4, 3, frames);
    }
}

// Bands of the centre-line wipes on a side of 9 (half 4) with a step of 4; the second
// band of each pair is a reversed rectangle.
TEST(CentreLineWipes, ReversedBandsTakeTheRowsFromTheOtherSide) {
    // Open: rows 4..7 and 1..4, then 8..11 and -3..0, then nothing new.
    const std::vector<std::vector<int>> open = {{1, 8}, {0, 9}, {0, 9}};
    // Close: rows 0..3 and 6..9, then 4..7 and 2..5.
    const std::vector<std::vector<int>> close = {{0, 4, 6, 9}, {0, 9}, {0, 9}};
    for (int type : {kOpenFromMiddleRow, kCloseToMiddleRow, kOpenFromMiddleColumn, kCloseToMiddleColumn}) {
        const bool rows = type == kOpenFromMiddleRow || type == kCloseToMiddleRow;
        const auto& bands = (type == kOpenFromMiddleRow || type == kOpenFromMiddleColumn) ? open : close;
        TransitionSetup s{type, 20, 20, rows ? 5 : 9, rows ? 9 : 5, 2, 6, 4, 4};
        TransitionRun run(s);
        std::vector<std::vector<TRect>> frames;
        for (const auto& b : bands) {
            std::vector<TRect> rects;
            for (size_t i = 0; i < b.size(); i += 2)
                rects.push_back(rows ? Rect(0, b[i], 5, b[i + 1]) : Rect(b[i], 0, b[i + 1], 5));
            frames.push_back(rects);
        }
        ExpectReveals(run, 2, 6, frames);
    }
}

TEST(BoxWipes, BoxOutGrowsFromTheCentre) {
    TransitionSetup s{kBoxOut, 120, 60, 100, 40, 10, 10, 4, 4};
    TransitionRun run(s);
    for (int i = 0; i < 3; ++i) run.effect.Step();
    // Third frame: cx = cy = 8.
    EXPECT_TRUE(SamePixels(run.effect.Output(), run.Revealed({Rect(10 + 42, 10 + 12, 10 + 58, 10 + 28)})));
}

TEST(BoxWipes, BoxInLeavesAShrinkingSquareOfTheOld) {
    // 20 x 10: the square reaches from row -5 to row 15. After the frame with
    // cx = cy = 7 the old part is the 6 x 6 square at (7, 2).
    TransitionSetup s{kBoxIn, 20, 10, 20, 10, 0, 0, 1, 1};
    TransitionRun run(s);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(run.effect.Step());
    EXPECT_TRUE(SamePixels(run.effect.Output(), run.Revealed({Rect(0, 0, 20, 2), Rect(0, 8, 20, 10), Rect(0, 0, 7, 10),
                                                              Rect(13, 0, 20, 10)})));
    // Portrait: the square is as wide as the picture is tall.
    TransitionSetup p{kBoxIn, 10, 20, 10, 20, 0, 0, 1, 1};
    TransitionRun portrait(p);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(portrait.effect.Step());
    EXPECT_TRUE(SamePixels(portrait.effect.Output(), portrait.Revealed({Rect(0, 0, 10, 7), Rect(0, 13, 10, 20),
                                                                        Rect(0, 0, 2, 20), Rect(8, 0, 10, 20)})));
}

TEST(BlockFills, BlocksByColumnsDrawsTwoBlocksBelowEachColumn) {
    // Blocks at (0, 0), (0, 25), (0, 50), (0, 75), (25, 0), (25, 25), (25, 50), (25, 75).
    TransitionSetup s{kBlocksByColumns, 60, 90, 50, 50, 3, 4, 25, 25};
    TransitionRun run(s);
    const TRect a = Rect(0, 0, 25, 25), b = Rect(0, 25, 25, 50), c = Rect(25, 0, 50, 25), d = Rect(25, 25, 50, 50);
    ExpectReveals(run, 3, 4, {{a}, {a, b}, {a, b}, {a, b}, {a, b, c}, {a, b, c, d}, {a, b, c, d}, {a, b, c, d}});
}

TEST(BlockFills, FromTheRightTheLastBlockReachesLeftOfThePicture) {
    // Each row's blocks at x = 35, 10 and -15.
    TransitionSetup s{kBlocksByRowsFromRight, 70, 40, 60, 30, 5, 5, 25, 20};
    TransitionRun run(s);
    const TRect r1 = Rect(35, 0, 60, 20), r2 = Rect(10, 0, 35, 20), r3 = Rect(0, 0, 10, 20);
    const TRect s1 = Rect(35, 20, 60, 30), s2 = Rect(10, 20, 35, 30), s3 = Rect(0, 20, 10, 30);
    ExpectReveals(run, 5, 5,
                  {{r1}, {r1, r2}, {r1, r2, r3}, {r1, r2, r3, s1}, {r1, r2, r3, s1, s2}, {r1, r2, r3, s1, s2, s3}});
}

TEST(BlockFills, RowsAndColumnsFromTheBottom) {
    TransitionSetup s{kBlocksByRows, 40, 40, 30, 20, 0, 0, 20, 10};
    TransitionRun rows(s);
    ExpectReveals(
        rows, 0, 0,
        {{Rect(0, 0, 20, 10)}, {Rect(0, 0, 30, 10)}, {Rect(0, 0, 30, 10), Rect(0, 10, 20, 20)}, {Rect(0, 0, 30, 20)}});
    // Column blocks at y = 10, then -10 (reaching above the picture).
    s.Type = kBlocksByColumnsFromBottom;
    TransitionRun columns(s);
    ExpectReveals(columns, 0, 0,
                  {{Rect(0, 10, 20, 20)},
                   {Rect(0, 0, 20, 20)},
                   {Rect(0, 0, 20, 20), Rect(20, 10, 30, 20)},
                   {Rect(0, 0, 30, 20)}});
}

}  // namespace
}  // namespace saver
