#include "transitions/slide_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "transitions/frame_math.h"

namespace saver {
namespace {

// Runs a counter from 0 by step until the frame function reports its last frame and
// returns every frame, as the routines do (draw, test, advance).
template <typename Frame, typename F>
std::vector<Frame> RunFrames(int step, F frame, int bound = 100000) {
    std::vector<Frame> frames;
    for (int c = 0; static_cast<int>(frames.size()) < bound; c = Advanced(c, step)) {
        frames.push_back(frame(c));
        if (frames.back().Last) break;
    }
    return frames;
}

MoveGeometry Geometry(int aw, int ah, int w, int h, int x, int y) { return MoveGeometry{aw, ah, w, h, x, y}; }

TEST(SlideInFrame, FromLeftOvershootsItsRestingPlaceByUpToAStep) {
    const auto g = Geometry(1024, 768, 100, 80, 30, 7);
    const auto frames = RunFrames<Placement>(4, [&](int c) { return SlideInFrame(Edge::Left, g, c); });
    ASSERT_EQ(frames.size(), 34u);  // cx = 0, 4, ..., 132
    EXPECT_EQ(frames[0].X, -100);
    EXPECT_EQ(frames[1].X, -96);
    EXPECT_EQ(frames.back().X, 32);
    for (const auto& f : frames) EXPECT_EQ(f.Y, 7);
}

TEST(SlideInFrame, FromRightEndsExactlyOnAReachablePosition) {
    const auto g = Geometry(1024, 768, 600, 400, 212, 0);
    const auto frames = RunFrames<Placement>(4, [&](int c) { return SlideInFrame(Edge::Right, g, c); });
    ASSERT_EQ(frames.size(), 204u);  // cx = 0 ... 812
    EXPECT_EQ(frames[0].X, 1024);
    EXPECT_EQ(frames[1].X, 1020);
    EXPECT_EQ(frames.back().X, 212);
}

TEST(SlideInFrame, VerticalSlidesMirrorTheHorizontalOnes) {
    const auto g = Geometry(640, 480, 50, 100, 9, 30);
    const auto top = RunFrames<Placement>(4, [&](int c) { return SlideInFrame(Edge::Top, g, c); });
    EXPECT_EQ(top.front().Y, -100);
    EXPECT_EQ(top.back().Y, 32);
    EXPECT_EQ(top.back().X, 9);
    const auto bottom = RunFrames<Placement>(5, [&](int c) { return SlideInFrame(Edge::Bottom, g, c); });
    EXPECT_EQ(bottom.front().Y, 480);
    EXPECT_EQ(bottom.back().Y, 30);  // 480 - 450
    EXPECT_EQ(bottom.size(), 91u);
}

TEST(SlideInFrame, RestingPlaceBeyondTheAreaEndsOnceThePictureHasCrossedIt) {
    struct Case {
        Edge From;
        int PosX, PosY;
        int Frames;  // with step 4 on a 1000 x 500 area and a 100 x 50 picture
        int LastX, LastY;
    };
    const Case cases[] = {
        {Edge::Left, 5000, 0, 276, 1000, 0},                                             // cx = 1100
        {Edge::Left, INT_MAX, 0, 276, 1000, 0},  {Edge::Right, -5000, 0, 276, -100, 0},  // cx = 1100
        {Edge::Right, INT_MIN, 0, 276, -100, 0}, {Edge::Top, 0, INT_MAX, 139, 0, 502},   // cy = 552
        {Edge::Bottom, 0, INT_MIN, 139, 0, -52},                                         // cy = 552
    };
    for (const Case& c : cases) {
        const auto g = Geometry(1000, 500, 100, 50, c.PosX, c.PosY);
        const auto frames = RunFrames<Placement>(4, [&](int n) { return SlideInFrame(c.From, g, n); });
        EXPECT_EQ(static_cast<int>(frames.size()), c.Frames) << static_cast<int>(c.From);
        EXPECT_EQ(frames.back().X, c.LastX);
        EXPECT_EQ(frames.back().Y, c.LastY);
    }
}

TEST(SlideInFrame, EmptyPictureStillTravelsToItsPosition) {
    const auto g = Geometry(100, 100, 0, 0, 40, 40);
    EXPECT_EQ(RunFrames<Placement>(4, [&](int c) { return SlideInFrame(Edge::Left, g, c); }).size(), 11u);
    EXPECT_EQ(RunFrames<Placement>(4, [&](int c) { return SlideInFrame(Edge::Bottom, g, c); }).size(), 16u);
}

TEST(StretchFrame, GrowsFromOneEdgeAndOvershootsOnTheMovingSide) {
    const auto g = Geometry(300, 200, 10, 6, 20, 30);
    struct Case {
        Edge From;
        TRect Last;
    };
    const Case cases[] = {
        {Edge::Left, Rect(20, 30, 32, 36)},
        {Edge::Right, Rect(18, 30, 30, 36)},
        {Edge::Top, Rect(20, 30, 30, 38)},
        {Edge::Bottom, Rect(20, 28, 30, 36)},
    };
    for (const Case& c : cases) {
        const auto frames = RunFrames<StretchFrame>(4, [&](int n) { return StretchFrameOf(c.From, g, n); });
        const bool horizontal = c.From == Edge::Left || c.From == Edge::Right;
        ASSERT_EQ(frames.size(), horizontal ? 4u : 3u);
        EXPECT_TRUE(frames.front().Rect.Empty());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(horizontal ? frames[i].Rect.Width() : frames[i].Rect.Height(), static_cast<int>(4 * i));
        EXPECT_EQ(frames.back().Rect, c.Last);
    }
}

TEST(StretchFrame, EmptyPictureFinishesAtOnce) {
    const auto g = Geometry(300, 200, 0, 0, 5, 5);
    EXPECT_TRUE(StretchFrameOf(Edge::Left, g, 0).Last);
    EXPECT_TRUE(StretchFrameOf(Edge::Bottom, g, 0).Last);
}

TEST(PushFrame, MovesBothAreasByTheCounter) {
    const auto left =
        RunFrames<PushFrame>(4, [&](int c) { return PushFrameOf(Edge::Left, Geometry(1024, 768, 1, 1, 0, 0), c); });
    ASSERT_EQ(left.size(), 257u);
    EXPECT_EQ(left.back().ComposedX, 0);
    EXPECT_EQ(left.back().BaseX, -1024);
    EXPECT_EQ(left[1].BaseX, -4);
    EXPECT_EQ(left[1].ComposedX, 1020);

    const auto right =
        RunFrames<PushFrame>(4, [&](int c) { return PushFrameOf(Edge::Right, Geometry(1366, 768, 1, 1, 0, 0), c); });
    EXPECT_EQ(right.back().BaseX, 1368);
    EXPECT_EQ(right.back().ComposedX, 2);
    EXPECT_EQ(right[right.size() - 2].ComposedX, -2);

    const auto down = PushFrameOf(Edge::Bottom, Geometry(100, 50, 1, 1, 0, 0), 12);
    EXPECT_EQ(down.BaseY, 12);
    EXPECT_EQ(down.ComposedY, -38);
    EXPECT_EQ(down.BaseX, 0);
    EXPECT_FALSE(down.Last);
    const auto up = PushFrameOf(Edge::Top, Geometry(100, 50, 1, 1, 0, 0), 52);
    EXPECT_EQ(up.BaseY, -52);
    EXPECT_EQ(up.ComposedY, -2);
    EXPECT_TRUE(up.Last);
}

TEST(ZoomFrame, GrowsAroundTheCentreKeepingTheProportions) {
    const auto g = Geometry(640, 480, 200, 100, 0, 0);
    std::vector<StretchFrame> frames;
    for (int c = 0;; c += 4) {
        frames.push_back(ZoomFrame(g, c, c));
        if (frames.back().Last) break;
    }
    ASSERT_EQ(frames.size(), 26u);
    EXPECT_TRUE(frames[0].Rect.Empty());
    EXPECT_EQ(frames[1].Rect, Rect(96, 48, 104, 52));
    EXPECT_EQ(frames[25].Rect, Rect(0, 0, 200, 100));
}

TEST(ZoomFrame, PositionShiftsTheRectangleAndTruncatesTowardZero) {
    // H / W = 1 / 3: v = 1.3333334 for cy = 4, so top and bottom have fractions.
    const auto g = Geometry(640, 480, 300, 100, 10, -60);
    const StretchFrame f = ZoomFrame(g, 4, 4);
    EXPECT_EQ(f.Rect.Left, 156);
    EXPECT_EQ(f.Rect.Right, 164);
    EXPECT_EQ(f.Rect.Top, -11);    // trunc(-60 + 48.666666)
    EXPECT_EQ(f.Rect.Bottom, -8);  // trunc(51.333334 - 60)
    const StretchFrame g2 = ZoomFrame(Geometry(640, 480, 300, 100, 10, 5), 4, 4);
    EXPECT_EQ(g2.Rect.Top, 53);
    EXPECT_EQ(g2.Rect.Bottom, 56);
}

// The formula as written, evaluated in long double: the single-precision ratio's
// product rounded to single precision, then both sums truncated.
TEST(ZoomFrame, MatchesTheFormulaEvaluatedInExtendedPrecision) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const int w = 1 + static_cast<int>(rng() % 5000), h = static_cast<int>(rng() % 5000);
        const int cx = static_cast<int>(rng() % 3000), cy = static_cast<int>(rng() % 3000);
        const int px = static_cast<int>(rng() % 4000) - 2000, py = static_cast<int>(rng() % 4000) - 2000;
        const volatile float v = static_cast<float>(static_cast<long double>(static_cast<float>(h)) /
                                                    static_cast<long double>(static_cast<float>(w)) * cy);
        const long long top = static_cast<long long>(std::trunc(py + (static_cast<long double>(h / 2) - v)));
        const long long bottom = static_cast<long long>(std::trunc(h / 2 + static_cast<long double>(v) + py));
        const StretchFrame f = ZoomFrame(Geometry(1, 1, w, h, px, py), cx, cy);
        ASSERT_EQ(f.Rect.Top, top) << w << "x" << h << " cy " << cy << " py " << py;
        ASSERT_EQ(f.Rect.Bottom, bottom) << w << "x" << h << " cy " << cy << " py " << py;
        ASSERT_EQ(f.Rect.Left, w / 2 - cx + px);
        ASSERT_EQ(f.Rect.Right, w / 2 + cx + px);
        ASSERT_EQ(f.Last, cx >= w / 2);
    }
}

TEST(ZoomFrame, ZeroWidthPictureFinishesOnItsFirstFrameWithoutDrawing) {
    const StretchFrame f = ZoomFrame(Geometry(640, 480, 0, 100, 10, 10), 0, 0);
    EXPECT_TRUE(f.Last);
    EXPECT_TRUE(f.Rect.Empty());
}

TEST(ZoomFrame, HugeCountersAndPositionsStayInRange) {
    const StretchFrame f = ZoomFrame(Geometry(640, 480, 2, 100000, INT_MAX, INT_MIN), 1, INT_MAX);
    EXPECT_TRUE(f.Last);
    EXPECT_FALSE(f.Rect.Left > f.Rect.Right);
    EXPECT_LE(f.Rect.Top, f.Rect.Bottom);
}

TEST(FrameMath, CountersCoordinatesAndRounding) {
    EXPECT_EQ(Advanced(5, 4), 9);
    EXPECT_EQ(Advanced(INT_MAX - 3, 4), INT_MAX);
    EXPECT_EQ(Advanced(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(ClampCoord(-(1LL << 40)), -(1 << 30));
    EXPECT_EQ(ClampCoord(12345), 12345);
    EXPECT_EQ(RoundToSingle(1.0 + 1e-9), 1.0f);
    EXPECT_EQ(RoundToSingle(0.1), 0.1f);
}

}  // namespace
}  // namespace saver
