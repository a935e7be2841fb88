#include "transitions/mask_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace saver {
namespace {

TEST(EllipseFrame, EndsWhenTheBoxReachesAQuarterWidthBeyondEverySide) {
    int frames = 0, cx = 0;
    EllipseFrame f;
    for (; frames < 1000; cx += 4) {
        f = EllipseFrameOf(200, 100, cx, cx);
        ++frames;
        if (f.Last) break;
    }
    EXPECT_EQ(frames, 39);
    EXPECT_EQ(cx, 152);
    EXPECT_EQ(f.Box, Rect(-52, -102, 252, 202));
    EXPECT_EQ(EllipseFrameOf(200, 100, 0, 0).Box, Rect(100, 50, 100, 50));
    // Both tests must hold: the horizontal one alone is not enough.
    EXPECT_FALSE(EllipseFrameOf(200, 100, 152, 96).Last);
    EXPECT_FALSE(EllipseFrameOf(200, 100, 148, 152).Last);
    EXPECT_TRUE(EllipseFrameOf(200, 100, 150, 100).Last);
}

TEST(EllipseFrame, EmptyPictureEndsAtOnce) { EXPECT_TRUE(EllipseFrameOf(0, 0, 0, 0).Last); }

TEST(SweepFrame, EveryHandTakesNinetyOneFramesWithStepFour) {
    for (SweepKind s :
         {SweepKind::FromLeft, SweepKind::FromTop, SweepKind::FromRight, SweepKind::FromBottom, SweepKind::Clock}) {
        int frames = 0;
        for (int cx = 0; frames < 1000; cx += 4) {
            const SweepFrame f = SweepFrameOf(s, 200, 100, cx);
            ++frames;
            EXPECT_EQ(f.DrawsHand, !f.Last);
            if (f.Last) break;
        }
        EXPECT_EQ(frames, 91) << static_cast<int>(s);
    }
    EXPECT_FALSE(SweepFrameOf(SweepKind::Clock, 200, 100, 358).Last);
    EXPECT_TRUE(SweepFrameOf(SweepKind::Clock, 200, 100, 359).Last);
    EXPECT_FALSE(SweepFrameOf(SweepKind::FromTop, 200, 100, 359).Last);
}

TEST(SweepFrame, AngleNumbers) {
    struct Case {
        SweepKind Sweep;
        int Cx, N;
    };
    const Case cases[] = {
        {SweepKind::FromLeft, 0, -180}, {SweepKind::FromLeft, 5, -176}, {SweepKind::FromLeft, 360, 180},
        {SweepKind::FromTop, 7, 6},     {SweepKind::FromRight, 3, 182}, {SweepKind::FromBottom, 180, 540},
        {SweepKind::Clock, 0, -180},    {SweepKind::Clock, 5, -170},    {SweepKind::Clock, 180, 180},
    };
    for (const Case& c : cases) EXPECT_EQ(HandAngleNumber(c.Sweep, c.Cx), c.N) << c.Cx;
}

TEST(SweepFrame, AngleAndRadiusNumerics) {
    EXPECT_EQ(HandAngle(-180), -static_cast<float>(1.5707963705062866));  // -pi/2 rounded
    EXPECT_EQ(HandAngle(0), 0.0f);
    EXPECT_EQ(HandAngle(360), static_cast<float>(3.1415927));
    EXPECT_DOUBLE_EQ(HandRadius(200, 100), std::sqrt(50.0 * 50.0 + 200.0 * 200.0) + 10.0);
    EXPECT_DOUBLE_EQ(HandRadius(201, 101), std::sqrt(50.0 * 50.0 + 201.0 * 201.0) + 10.0);
}

TEST(SweepFrame, HandsPointWhereTheirAnglesSay) {
    // R = 216.155...; cos of the rounded -pi/2 is a tiny negative number, so an end
    // point that should lie on the pivot's column truncates one pixel to its left.
    struct Case {
        SweepKind Sweep;
        int Cx;
        int PivotX, PivotY, EndX, EndY, SeedX, SeedY;
    };
    const Case cases[] = {
        {SweepKind::FromLeft, 0, -1, 50, 0, -166, 0, 99},         // straight up along the left edge
        {SweepKind::FromLeft, 180, -1, 50, 216, 50, 0, 99},       // 3 o'clock
        {SweepKind::FromTop, 0, 100, -1, 316, 0, 0, 0},           // 3 o'clock
        {SweepKind::FromTop, 180, 100, -1, 99, 216, 0, 0},        // 6 o'clock
        {SweepKind::FromRight, 0, 201, 50, 199, 266, 199, 0},     // 6 o'clock
        {SweepKind::FromBottom, 0, 100, 101, -116, 99, 199, 99},  // 9 o'clock
        {SweepKind::Clock, 0, 100, 49, 99, -166, 99, 0},          // 12 o'clock, leaning one pixel
        {SweepKind::Clock, 90, 100, 49, 316, 50, 99, 0},          // 3 o'clock
        {SweepKind::Clock, 180, 100, 49, 99, 266, 99, 0},         // 6 o'clock
    };
    for (const Case& c : cases) {
        const SweepFrame f = SweepFrameOf(c.Sweep, 200, 100, c.Cx);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Sweep) << " cx " << c.Cx);
        EXPECT_TRUE(f.DrawsHand);
        EXPECT_EQ(f.PivotX, c.PivotX);
        EXPECT_EQ(f.PivotY, c.PivotY);
        EXPECT_EQ(f.EndX, c.EndX);
        EXPECT_EQ(f.EndY, c.EndY);
        EXPECT_EQ(f.SeedX, c.SeedX);
        EXPECT_EQ(f.SeedY, c.SeedY);
        EXPECT_EQ(f.HasFixedLine, c.Sweep == SweepKind::Clock);
    }
    const SweepFrame clock = SweepFrameOf(SweepKind::Clock, 200, 100, 40);
    EXPECT_EQ(clock.FixedX0, 100);
    EXPECT_EQ(clock.FixedY0, -1);
    EXPECT_EQ(clock.FixedX1, 100);
    EXPECT_EQ(clock.FixedY1, 50);
}

}  // namespace
}  // namespace saver
