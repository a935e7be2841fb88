// The sliding, stretching, pushing and zooming transitions on real pixels.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "graphics/geometry.h"
#include "support/pictures.h"
#include "transitions/bgeffect.h"
#include "transitions/transition_run.h"

namespace saver {
namespace {

using test::Noise;
using test::PictureOver;
using test::SamePixels;
using test::Solid;
using test::Transition;

enum Type {
    kSlideInFromLeft = 17,
    kSlideInFromRight,
    kSlideInFromTop,
    kSlideInFromBottom,
    kStretchFromLeft,
    kStretchFromRight,
    kStretchFromTop,
    kStretchFromBottom,
    kPushRight,
    kPushLeft,
    kPushDown,
    kPushUp,
    kZoomIn = 33,
};

// base with all of picture scaled into r, clipped, pixel by pixel: destination column i
// of r shows source column floor((2i + 1) * W / (2 * r.Width())), rows alike.
TBitmap StretchOver(const TBitmap& base, const TBitmap& picture, const TRect& r) {
    TBitmap out = base;
    if (r.Empty() || picture.Empty()) return out;
    const long long dw = r.Width(), dh = r.Height();
    for (long long j = 0; j < dh; ++j)
        for (long long i = 0; i < dw; ++i) {
            const long long x = r.Left + i, y = r.Top + j;
            if (x < 0 || y < 0 || x >= out.Width() || y >= out.Height()) continue;
            const int sx = static_cast<int>((2 * i + 1) * picture.Width() / (2 * dw));
            const int sy = static_cast<int>((2 * j + 1) * picture.Height() / (2 * dh));
            out.Row32(static_cast<int>(y))[x] = picture.PixelAt(sx, sy);
        }
    return out;
}

TEST(SlideIn, EveryFrameShowsTheOldImageWithThePictureAtItsPlace) {
    struct Case {
        int Type, Frames;
        std::function<std::pair<int, int>(int)> At;  // the picture's corner on frame i
    };
    // 300 x 200 area; 100 x 50 picture resting at (30, 20); steps 4 and 5.
    const Case cases[] = {
        {kSlideInFromLeft, 34, [](int i) { return std::make_pair(4 * i - 100, 20); }},
        {kSlideInFromRight, 69, [](int i) { return std::make_pair(300 - 4 * i, 20); }},
        {kSlideInFromTop, 15, [](int i) { return std::make_pair(30, 5 * i - 50); }},
        {kSlideInFromBottom, 37, [](int i) { return std::make_pair(30, 200 - 5 * i); }},
    };
    for (const Case& c : cases) {
        Transition r(c.Type, 300, 200, 100, 50, 30, 20, 4, 5);
        const int frames = r.Frames([&](int i, const TBitmap& out) {
            const auto [x, y] = c.At(i);
            ASSERT_TRUE(SamePixels(out, PictureOver(r.old, r.picture, x, y))) << c.Type << " frame " << i;
        });
        EXPECT_EQ(frames, c.Frames) << c.Type;
        EXPECT_TRUE(SamePixels(r.e.Base(), r.e.Output()));
    }
}

TEST(SlideIn, FollowingAnotherTransitionStartsFromItsLastFrame) {
    Transition r(kSlideInFromLeft, 120, 80, 50, 30, 20, 10, 4, 4);
    r.e.SetEffectType(16);  // BoxOut, accumulating, leaves the picture at (20, 10)
    r.Frames();
    const TBitmap first = r.e.Output();
    for (int type : {kSlideInFromRight, kSlideInFromLeft}) {
        const TBitmap before = r.e.Output();
        r.e.Source() = Noise(30, 20, 9);
        r.e.SetPosX(70);
        r.e.SetPosY(40);
        r.e.SetEffectType(type);
        const int frames = r.Frames([&](int i, const TBitmap& out) {
            const int x = type == kSlideInFromLeft ? 4 * i - 30 : 120 - 4 * i;
            ASSERT_TRUE(SamePixels(out, PictureOver(before, r.e.Source(), x, 40))) << type << " frame " << i;
        });
        EXPECT_EQ(frames, type == kSlideInFromLeft ? 26 : 14);  // the right one ends at x = 68
    }
    EXPECT_TRUE(test::SameIn(r.e.Output(), first, Rect(0, 0, 68, 80)));
}

TEST(SlideIn, LastPositionsOvershootOrLandExactly) {
    {
        Transition r(kSlideInFromLeft, 1024, 64, 100, 40, 30, 0, 4, 4);
        r.Frames();
        EXPECT_TRUE(SamePixels(r.e.Output(), PictureOver(r.old, r.picture, 32, 0)));
    }
    {
        Transition r(kSlideInFromRight, 1024, 64, 300, 40, 212, 0, 4, 4);
        EXPECT_EQ(r.Frames(), 204);
        EXPECT_TRUE(SamePixels(r.e.Output(), PictureOver(r.old, r.picture, 212, 0)));
    }
}

TEST(Stretch, EachFrameCoversTheOneBefore) {
    struct Case {
        int Type, Frames;
        std::function<TRect(int)> Into;  // the rectangle of frame i
    };
    // 10 x 6 picture at (20, 30) on a 64 x 48 area, steps 4.
    const Case cases[] = {
        {kStretchFromLeft, 4, [](int i) { return Rect(20, 30, 20 + 4 * i, 36); }},
        {kStretchFromRight, 4, [](int i) { return Rect(30 - 4 * i, 30, 30, 36); }},
        {kStretchFromTop, 3, [](int i) { return Rect(20, 30, 30, 30 + 4 * i); }},
        {kStretchFromBottom, 3, [](int i) { return Rect(20, 36 - 4 * i, 30, 36); }},
    };
    for (const Case& c : cases) {
        Transition r(c.Type, 64, 48, 10, 6, 20, 30, 4, 4);
        const int frames = r.Frames([&](int i, const TBitmap& out) {
            ASSERT_TRUE(SamePixels(out, StretchOver(r.old, r.picture, c.Into(i)))) << c.Type << " frame " << i;
        });
        EXPECT_EQ(frames, c.Frames) << c.Type;
    }
}

TEST(Push, PushLeftTakesAFrameForEveryStepAndEndsOnTheComposedArea) {
    Transition r(kPushLeft, 1024, 6, 300, 4, 100, 1, 4, 4);
    r.e.SetBgColor(0x00102030);
    const TBitmap composed = PictureOver(Solid(1024, 6, 0x00102030), r.picture, 100, 1);
    const int frames = r.Frames([&](int i, const TBitmap& out) {
        if (i % 50 != 7) return;
        // The two areas side by side cover every pixel.
        const TBitmap expected =
            PictureOver(PictureOver(Solid(1024, 6, 0), r.old, -4 * i, 0), composed, 1024 - 4 * i, 0);
        ASSERT_TRUE(SamePixels(out, expected)) << "frame " << i;
    });
    EXPECT_EQ(frames, 257);
    EXPECT_TRUE(SamePixels(r.e.Output(), composed));
}

TEST(Push, OvershootingLastFrameKeepsTheStripAtTheEnteringEdge) {
    Transition r(kPushRight, 1366, 4, 1366, 4, 0, 0, 4, 4);
    TBitmap before;
    const int frames = r.Frames([&](int, const TBitmap& out) {
        if (r.e.Running()) before = out;
    });
    EXPECT_EQ(frames, 343);  // cx = 0 ... 1368
    const TBitmap& out = r.e.Output();
    EXPECT_TRUE(test::SameIn(out, before, Rect(0, 0, 2, 4)));
    EXPECT_TRUE(SamePixels(out, PictureOver(before, r.picture, 2, 0)));
    // The frame before placed the picture at -2: columns 0 and 1 show its columns 2, 3.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(out.PixelAt(0, y), r.picture.PixelAt(2, y));
        EXPECT_EQ(out.PixelAt(1, y), r.picture.PixelAt(3, y));
    }
}

TEST(Push, VerticalPushesMoveTheOldAreaOut) {
    for (int type : {kPushDown, kPushUp}) {
        Transition r(type, 20, 40, 20, 40, 0, 0, 4, 4);
        const int sign = type == kPushDown ? 1 : -1;
        const int frames = r.Frames([&](int i, const TBitmap& out) {
            const TBitmap expected =
                PictureOver(PictureOver(r.old, r.old, 0, sign * 4 * i), r.picture, 0, sign * (4 * i - 40));
            ASSERT_TRUE(SamePixels(out, expected)) << type << " frame " << i;
        });
        EXPECT_EQ(frames, 11);
    }
}

TEST(Zoom, GrowsFromTheCentre) {
    Transition r(kZoomIn, 320, 240, 200, 100, 0, 0, 4, 4);
    std::vector<TBitmap> outs;
    const int frames = r.Frames([&](int, const TBitmap& out) { outs.push_back(out); });
    ASSERT_EQ(frames, 26);
    EXPECT_TRUE(SamePixels(outs[0], r.old));
    EXPECT_TRUE(SamePixels(outs[1], StretchOver(r.old, r.picture, Rect(96, 48, 104, 52))));
    EXPECT_TRUE(SamePixels(outs[2], StretchOver(outs[1], r.picture, Rect(92, 46, 108, 54))));
    EXPECT_TRUE(SamePixels(outs[25], PictureOver(r.old, r.picture, 0, 0)));
}

TEST(Zoom, PictureOfWidthZeroFinishesAtOnce) {
    Transition r(kZoomIn, 64, 48, 0, 30, 10, 10, 4, 4);
    EXPECT_EQ(r.Frames(), 1);
    EXPECT_TRUE(SamePixels(r.e.Output(), r.old));
}

TEST(MovingTransitions, EmptyPicture) {
    {
        // Still travels to its position; draws nothing.
        Transition r(kSlideInFromLeft, 100, 50, 0, 0, 40, 0, 4, 4);
        EXPECT_EQ(r.Frames(), 11);
        EXPECT_TRUE(SamePixels(r.e.Output(), r.old));
    }
    for (int type : {kStretchFromLeft, kStretchFromBottom}) {
        Transition r(type, 100, 50, 0, 0, 40, 0, 4, 4);
        EXPECT_EQ(r.Frames(), 1);
        EXPECT_TRUE(SamePixels(r.e.Output(), r.old));
    }
    {
        // Moves the old area out and brings in the background colour.
        Transition r(kPushUp, 100, 50, 0, 0, 40, 0, 4, 4);
        r.e.SetBgColor(0x00FF00FF);
        EXPECT_EQ(r.Frames(), 14);
        EXPECT_TRUE(SamePixels(r.e.Output(), Solid(100, 50, 0x00FF00FF)));
    }
}

TEST(MovingTransitions, FarOffRestingPlaceDoesNotStallTheSlide) {
    for (int type : {kSlideInFromLeft, kSlideInFromRight, kSlideInFromTop, kSlideInFromBottom}) {
        const bool negative = type == kSlideInFromRight || type == kSlideInFromBottom;
        Transition r(type, 200, 100, 30, 20, negative ? INT_MIN : INT_MAX, negative ? INT_MIN : INT_MAX, 4, 4);
        const int frames = r.Frames();
        EXPECT_GT(frames, 0) << type;
        EXPECT_LT(frames, 100) << type;
        EXPECT_TRUE(SamePixels(r.e.Output(), r.old)) << type;
    }
}

}  // namespace
}  // namespace saver
