// The dissolve, the ellipse, the sweeps and the clock on real pixels.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "graphics/blit.h"
#include "graphics/flood_fill.h"
#include "graphics/shapes.h"
#include "resources/patterns.h"
#include "support/pictures.h"
#include "transitions/bgeffect.h"
#include "transitions/transition_run.h"
#include "transitions/mask_geometry.h"

namespace saver {
namespace {

using test::Noise;
using test::PictureOver;
using test::SamePixels;
using test::Transition;

enum Type {
    kDissolve = 10,
    kEllipseOut = 34,
    kSweepFromLeft,
    kSweepFromTop,
    kSweepFromRight,
    kSweepFromBottom,
    kClock,
};

// The masked merge as a bitmap mask and four block transfers: MaskedPicture := Picture
// AND Mask; Mask := NOT Mask; Output := Output AND Mask, then OR MaskedPicture.
void LiteralMaskedMerge(TBitmap& out, const TBitmap& picture, TBitmap mask, int x, int y) {
    const int w = picture.Width(), h = picture.Height();
    TBitmap masked = picture;
    BitBlt(masked, 0, 0, w, h, &mask, 0, 0, RasterOp::SrcAnd);
    BitBlt(mask, 0, 0, w, h, nullptr, 0, 0, RasterOp::DstInvert);
    BitBlt(out, x, y, w, h, &mask, 0, 0, RasterOp::SrcAnd);
    BitBlt(out, x, y, w, h, &masked, 0, 0, RasterOp::SrcPaint);
}

// Whether BRUSHk is black at picture pixel (x, y).
bool PatternBlack(int k, int x, int y) {
    const char name[] = {'B', 'R', 'U', 'S', 'H', static_cast<char>('0' + k), 0};
    return FindPatternResource(name)[y & 7] & (0x80 >> (x & 7));
}

TEST(Dissolve, TakesNineFramesWhateverTheSteps) {
    const int steps[][2] = {{1, 1}, {4, 4}, {0, 0}, {-7, 300}, {INT_MAX, INT_MIN}};
    for (const auto& s : steps) {
        Transition r(kDissolve, 64, 48, 40, 30, 5, 6, s[0], s[1]);
        EXPECT_EQ(r.Frames(), 9) << s[0] << ", " << s[1];
        EXPECT_TRUE(SamePixels(r.e.Output(), PictureOver(r.old, r.picture, 5, 6)));
        EXPECT_TRUE(SamePixels(r.e.Base(), r.e.Output()));
    }
}

TEST(Dissolve, NewPixelsFollowThePatternsFromThePicturesCorner) {
    // Sizes that are no multiples of 8; positions inside, offset and partly outside.
    const int positions[][2] = {{0, 0}, {3, 5}, {-5, -3}, {30, 20}};
    for (const auto& p : positions) {
        Transition r(kDissolve, 64, 48, 37, 29, p[0], p[1], 4, 4);
        r.Frames([&](int i, int, int, const TBitmap& out) {
            if (i == 8) return;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    const int px = x - p[0], py = y - p[1];
                    const bool inside = px >= 0 && py >= 0 && px < 37 && py < 29;
                    const Pixel expected =
                        inside && PatternBlack(i, px, py) ? r.picture.PixelAt(px, py) : r.old.PixelAt(x, y);
                    ASSERT_EQ(out.PixelAt(x, y), expected)
                        << "at (" << p[0] << ", " << p[1] << ") frame " << i << " pixel " << x << ", " << y;
                }
        });
    }
}

TEST(Dissolve, FirstFrameShowsFourOfEverySixtyFourPixels) {
    Transition r(kDissolve, 64, 64, 64, 64, 0, 0, 4, 4);
    r.e.Step();
    int fresh = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) fresh += r.e.Output().PixelAt(x, y) == r.picture.PixelAt(x, y);
    EXPECT_EQ(fresh, 64 * 4);
}

TEST(EllipseOut, EachFrameIsTheMaskedMergeOfTheEllipse) {
    const int steps[][2] = {{4, 4}, {3, 7}};
    for (const auto& s : steps) {
        Transition r(kEllipseOut, 240, 160, 200, 100, 10, 20, s[0], s[1]);
        TBitmap expected = r.old;
        const int frames = r.Frames([&](int i, int cx, int cy, const TBitmap& out) {
            TBitmap mask(200, 100);
            Ellipse(mask, EllipseFrameOf(200, 100, cx, cy).Box, 0, 0x00FFFFFF);
            LiteralMaskedMerge(expected, r.picture, mask, 10, 20);
            ASSERT_TRUE(SamePixels(out, expected)) << "steps " << s[0] << ", " << s[1] << " frame " << i;
        });
        if (s[0] == 4) {
            EXPECT_EQ(frames, 39);  // cx = cy = 152
        }
        EXPECT_TRUE(SamePixels(r.e.Output(), PictureOver(r.old, r.picture, 10, 20)));
    }
}

TEST(EllipseOut, StepsBelowOneCountAsFour) {
    for (int step : {0, -1}) {
        Transition r(kEllipseOut, 240, 160, 200, 100, 10, 20, step, step);
        EXPECT_EQ(r.Frames(), 39) << step;
    }
    // A huge vertical step waits for the horizontal test without overflowing.
    Transition r(kEllipseOut, 240, 160, 200, 100, 10, 20, 1, INT_MAX);
    EXPECT_EQ(r.Frames(), 151);
    EXPECT_TRUE(SamePixels(r.e.Output(), PictureOver(r.old, r.picture, 10, 20)));
}

// The sweep masks painted with the raster layer's Line and flood fill.
TBitmap LiteralSweepMask(SweepKind sweep, int w, int h, int cx) {
    TBitmap mask(w, h);
    Fill(mask, 0x00FFFFFF);
    const SweepFrame f = SweepFrameOf(sweep, w, h, cx);
    if (f.DrawsHand) {
        if (f.HasFixedLine) Line(mask, f.FixedX0, f.FixedY0, f.FixedX1, f.FixedY1, 0);
        Line(mask, f.PivotX, f.PivotY, f.EndX, f.EndY, 0);
        FloodFill().Fill(mask, f.SeedX, f.SeedY, 0);
    }
    return mask;
}

struct SweepCase {
    int Type;
    SweepKind Sweep;
};
const SweepCase kSweeps[] = {
    {kSweepFromLeft, SweepKind::FromLeft},
    {kSweepFromTop, SweepKind::FromTop},
    {kSweepFromRight, SweepKind::FromRight},
    {kSweepFromBottom, SweepKind::FromBottom},
    {kClock, SweepKind::Clock},
};

TEST(Sweeps, EachFrameIsTheMaskedMergeOfTheHandsMask) {
    for (const SweepCase& c : kSweeps) {
        // Partly outside the area on the left.
        Transition r(c.Type, 220, 140, 200, 100, -7, 13, 4, 4);
        TBitmap expected = r.old;
        const int frames = r.Frames([&](int i, int cx, int, const TBitmap& out) {
            LiteralMaskedMerge(expected, r.picture, LiteralSweepMask(c.Sweep, 200, 100, cx), -7, 13);
            ASSERT_TRUE(SamePixels(out, expected)) << c.Type << " frame " << i;
        });
        EXPECT_EQ(frames, 91) << c.Type;
        EXPECT_TRUE(SamePixels(r.e.Output(), PictureOver(r.old, r.picture, -7, 13))) << c.Type;
        EXPECT_TRUE(SamePixels(r.e.Base(), r.e.Output()));
    }
}

// With a tall picture the hands from the top and bottom pivots end inside it (the
// radius is the same formula for all five), and the fill runs round their ends.
TEST(Sweeps, OddStepsAndAPortraitPicture) {
    for (const SweepCase& c : kSweeps) {
        Transition r(c.Type, 60, 140, 41, 120, 9, 11, 7, 0);
        TBitmap expected = r.old;
        const int frames = r.Frames([&](int i, int cx, int, const TBitmap& out) {
            LiteralMaskedMerge(expected, r.picture, LiteralSweepMask(c.Sweep, 41, 120, cx), 9, 11);
            ASSERT_TRUE(SamePixels(out, expected)) << c.Type << " frame " << i;
        });
        EXPECT_EQ(frames, 53) << c.Type;  // cx = 0, 7, ..., 357, 364
    }
}

TEST(Sweeps, LeftSweepStartsOnTheOldImage) {
    Transition r(kSweepFromLeft, 240, 160, 200, 100, 20, 30, 4, 4);
    r.e.Step();
    EXPECT_TRUE(SamePixels(r.e.Output(), r.old));
}

TEST(Sweeps, ClockHalfWayShowsTheNewRightHalf) {
    Transition r(kClock, 260, 160, 200, 100, 30, 40, 4, 4);
    int frames = 0;
    r.Frames([&](int, int cx, int, const TBitmap& out) {
        ++frames;
        if (cx != 180) return;
        // The centre column w = 100 is the hands' own and stays old.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const Pixel expected = x > 100 ? r.picture.PixelAt(x, y) : r.old.PixelAt(x + 30, y + 40);
                ASSERT_EQ(out.PixelAt(x + 30, y + 40), expected) << x << ", " << y;
            }
        EXPECT_TRUE(test::SameIn(out, r.old, Rect(0, 0, 30, 160)));
    });
    EXPECT_EQ(frames, 91);
}

TEST(Sweeps, StepsBelowOneCountAsFourAndHugeStepsEndAtOnce) {
    for (const SweepCase& c : kSweeps) {
        Transition zero(c.Type, 40, 30, 40, 30, 0, 0, 0, 0);
        EXPECT_EQ(zero.Frames(), 91) << c.Type;
        Transition huge(c.Type, 40, 30, 40, 30, 0, 0, INT_MAX, 4);
        EXPECT_EQ(huge.Frames(), 2) << c.Type;
        EXPECT_TRUE(SamePixels(huge.e.Output(), huge.picture)) << c.Type;
    }
}

TEST(MaskedTransitions, EmptyPictureDrawsNothing) {
    for (int type : {kDissolve, kEllipseOut, kSweepFromTop, kClock}) {
        Transition r(type, 40, 30, 0, 0, 5, 5, 4, 4);
        const int frames = r.Frames();
        EXPECT_EQ(frames, type == kDissolve ? 9 : type == kEllipseOut ? 1 : 91) << type;
        EXPECT_TRUE(SamePixels(r.e.Output(), r.old)) << type;
    }
}

}  // namespace
}  // namespace saver
