#include "logo/motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <vector>

#include "logo/motion_numbers.h"

namespace saver {
namespace {

// Degrees to single-precision radians, written out from the rule.
float Rad(double degrees) { return static_cast<float>(degrees * 2.0 * 3.1415927f / 360.0); }

struct Point {
    int x;
    int y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// A motion set up in a logo's order.
TMotion LogoMotion(int effect, int areaW, int areaH, int objW, int objH, int sx, int sy, float a, float b, float c,
                   bool f1 = true, bool f2 = false, bool f3 = true) {
    TMotion m;
    m.SetArea(areaW, areaH);
    m.SetObjectSize(objW, objH);
    m.SetEffect(effect);
    m.SetOrigin(sx, sy);
    m.SetSpeeds(a, b, c);
    m.SetFlags(f1, f2, f3);
    m.SetSweepLine(sx, sy);
    return m;
}

std::vector<Point> Ticks(TMotion& m, int ticks) {
    std::vector<Point> out;
    for (int i = 0; i < ticks; ++i) {
        m.Step();
        out.push_back({m.X, m.Y});
    }
    return out;
}

TEST(MotionNumbers, TruncationTowardZeroSaturates) {
    struct Case {
        double v;
        int expected;
    };
    const Case cases[] = {{1.9, 1},
                          {-1.9, -1},
                          {-0.5, 0},
                          {2147483647.9, INT_MAX},
                          {-2147483648.9, INT_MIN},
                          {1e30, INT_MAX},
                          {-1e30, INT_MIN},
                          {std::numeric_limits<double>::infinity(), INT_MAX},
                          {-std::numeric_limits<double>::infinity(), INT_MIN},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(TruncToInt(c.v), c.expected) << c.v;
}

TEST(MotionNumbers, RadiansUseSinglePrecisionPi) {
    EXPECT_EQ(Radians(180.0), 3.1415927f);
    EXPECT_EQ(Radians(90.0), static_cast<float>(3.1415927f / 2.0));
    EXPECT_EQ(Radians(1.0), Rad(1.0));
}

TEST(Motion, ConstructionValues) {
    TMotion m;
    EXPECT_EQ(m.X, 0);
    EXPECT_EQ(m.Y, 0);
    EXPECT_EQ(m.Effect, 0);
    EXPECT_EQ(m.Bounce.DX, 1);
    EXPECT_EQ(m.Bounce.AreaWidth, 100);
    EXPECT_EQ(m.Orbit.CentreX, 50);
    EXPECT_EQ(m.Orbit.Limit, 721.0f);
    EXPECT_EQ(m.Orbit.RadiusY, 50);
    EXPECT_EQ(m.Figure.FrequencyX, 2.0f);
    EXPECT_EQ(m.Figure.FrequencyY, 1.0f);
    EXPECT_EQ(m.Drop.Floor, 300);
    EXPECT_EQ(m.Drop.Count, 4);
    EXPECT_EQ(m.Drop.Decay, 2.0f);
    EXPECT_EQ(m.Drop.Angle, 90.0f);
    EXPECT_TRUE(m.Drop.Rightward);
    EXPECT_TRUE(m.Sweep.Forward);
    EXPECT_FALSE(m.Sweep.PingPong);
    EXPECT_TRUE(m.Sweep.Horizontal);
    EXPECT_EQ(m.Line.StepSize, 2);
}

TEST(Motion, SetUpFeedsEveryMoverWhateverTheEffect) {
    TMotion m = LogoMotion(1, 641, 481, 33, 17, 120, 90, 7.9f, -3.2f, 4.6f, false, true, false);
    EXPECT_EQ(m.Orbit.CentreX, 320);
    EXPECT_EQ(m.Figure.CentreY, 240);
    EXPECT_EQ(m.Drop.Span, 641.0f);
    EXPECT_EQ(m.Drop.Floor, 481);
    EXPECT_EQ(m.Drop.DropHeight, 481);
    EXPECT_EQ(m.Drop.ObjectWidth, 33);
    EXPECT_EQ(m.Sweep.ObjectHeight, 17);
    EXPECT_EQ(m.Orbit.RadiusX, 120);
    EXPECT_EQ(m.Orbit.CurrentRadiusY, 90.0f);
    EXPECT_EQ(m.Figure.AmplitudeX, 120);
    EXPECT_EQ(m.Bounce.DX, 7);
    EXPECT_EQ(m.Bounce.DY, -3);
    EXPECT_EQ(m.Orbit.StepSize, 7);
    EXPECT_EQ(m.Orbit.Turns, -3);
    EXPECT_EQ(m.Drop.Count, 7);
    EXPECT_EQ(m.Drop.Decay, -3.2f);
    EXPECT_EQ(m.Figure.FrequencyY, 7.9f);
    EXPECT_EQ(m.Figure.FrequencyX, -3.2f);
    EXPECT_EQ(m.Figure.StepSize, 4);
    EXPECT_EQ(m.Sweep.StepSize, 7);
    EXPECT_EQ(m.Line.StepSize, 7);
    EXPECT_TRUE(m.Orbit.Spiral == false && m.Drop.Rightward == false);
    EXPECT_TRUE(m.Sweep.PingPong);
    EXPECT_FALSE(m.Sweep.Horizontal);
}

TEST(Motion, EffectsOutsideOneToSixChangeNothing) {
    for (int effect : {0, 7, -1, INT_MIN, INT_MAX}) {
        TMotion m = LogoMotion(effect, 640, 480, 100, 50, 10, 10, 5, 5, 1);
        m.X = 17;
        m.Y = -4;
        for (int i = 0; i < 10; ++i) m.Step();
        EXPECT_EQ(m.X, 17) << effect;
        EXPECT_EQ(m.Y, -4) << effect;
        EXPECT_EQ(m.Bounce.X, 0) << effect;
        EXPECT_EQ(m.Orbit.Counter, 0) << effect;
        EXPECT_EQ(m.Drop.Angle, 90.0f) << effect;
    }
}

TEST(Motion, EffectSixPublishesTheOrigin) {
    TMotion m = LogoMotion(6, 640, 480, 100, 50, 10, 10, 5, 5, 1);
    m.X = 17;
    m.Y = -4;
    for (const Point& p : Ticks(m, 50)) EXPECT_TRUE(p == (Point{0, 0}));
}

TEST(Motion, OnlyTheChosenMoverAdvances) {
    TMotion m = LogoMotion(2, 640, 480, 100, 50, 100, 80, 3, 1, 1);
    Ticks(m, 20);
    EXPECT_EQ(m.Orbit.Counter, 60);
    EXPECT_EQ(m.Bounce.X, 0);
    EXPECT_EQ(m.Figure.Counter, 0);
    EXPECT_EQ(m.Drop.Bounces, 0);
    EXPECT_EQ(m.Drop.Angle, 90.0f);
    EXPECT_EQ(m.Sweep.CurrentX, -100.0f);
}

// Bounce

TEST(BounceMotion, ReachesOneStepPastTheEdgeAndTurns) {
    TMotion m = LogoMotion(1, 640, 480, 100, 50, 0, 0, 5, 5, 0);
    std::vector<Point> p = Ticks(m, 200);
    EXPECT_TRUE(p[0] == (Point{5, 5}));
    // x reaches 545 (540 + 5) at tick 109, then falls back by 5 per tick.
    EXPECT_EQ(p[107].x, 540);
    EXPECT_EQ(p[108].x, 545);
    EXPECT_EQ(m.Bounce.DX, -5);
    EXPECT_EQ(p[109].x, 540);
    EXPECT_EQ(p[110].x, 535);
    // y reaches 435 (430 + 5) at tick 87 and turns the same way.
    EXPECT_EQ(p[86].y, 435);
    EXPECT_EQ(p[87].y, 430);
    for (const Point& q : Ticks(m, 5000)) {
        EXPECT_GE(q.x, -5);
        EXPECT_LE(q.x, 545);
        EXPECT_GE(q.y, -5);
        EXPECT_LE(q.y, 435);
    }
}

TEST(BounceMotion, SpeedsKeepTheCurrentDirection) {
    TMotion m = LogoMotion(1, 640, 480, 100, 50, 0, 0, 5, 5, 0);
    Ticks(m, 110);
    ASSERT_EQ(m.Bounce.DX, -5);
    ASSERT_EQ(m.Bounce.DY, -5);
    m.SetSpeeds(3.9f, -2.5f, 0);
    EXPECT_EQ(m.Bounce.DX, -3);
    EXPECT_EQ(m.Bounce.DY, 2);
}

// Orbit

TEST(OrbitMotion, StepTwoCountsHalfDegreesAndFallsBackToZero) {
    const int w = 100, h = 50, r = 200;
    TMotion m = LogoMotion(2, 640, 480, w, h, r, r / 2, 2, 0, 0, false);
    for (int tick = 1; tick <= 362; ++tick) {
        m.Step();
        const int counter = tick <= 360 ? 2 * tick : (tick == 361 ? 0 : 2);
        ASSERT_EQ(m.Orbit.Counter, counter) << tick;
        const int degrees = counter / 2;
        EXPECT_EQ(m.Orbit.Angle, Rad(degrees)) << tick;
        const double a = Rad(degrees);
        EXPECT_EQ(m.X, static_cast<int>(std::cos(a) * r + 320 - w / 2)) << tick;
        EXPECT_EQ(m.Y, static_cast<int>(std::sin(a) * (r / 2) + 240 - h / 2)) << tick;
    }
}

TEST(OrbitMotion, OddStepsAlternateTheirDegrees) {
    for (int s : {1, 3, 5, 7, 99}) {
        TMotion m = LogoMotion(2, 640, 480, 10, 10, 100, 100, static_cast<float>(s), 0, 0, false);
        int previous = 0;
        const int ticks = 720 / s - 1;  // within the first turn
        for (int tick = 1; tick <= ticks; ++tick) {
            m.Step();
            const int degrees = m.Orbit.Counter / 2;
            const int advance = degrees - previous;
            EXPECT_EQ(advance, tick % 2 == 1 ? (s - 1) / 2 : (s + 1) / 2) << "step " << s << " tick " << tick;
            EXPECT_EQ(m.Orbit.Angle, Rad(degrees));
            previous = degrees;
        }
    }
}

TEST(OrbitMotion, ClockwiseFromTheRightOfTheCentre) {
    TMotion m = LogoMotion(2, 1000, 800, 0, 0, 300, 200, 180, 0, 0, false);
    std::vector<Point> p = Ticks(m, 5);
    // Counters 180, 360, 540, 720, then 900 >= 721 falls back to 0. The single-
    // precision pi leaves every quarter a hair past its mark, which truncation shows.
    EXPECT_TRUE(p[0] == (Point{499, 599}));  // 90 degrees: below the centre on the screen
    EXPECT_TRUE(p[1] == (Point{200, 399}));
    EXPECT_TRUE(p[2] == (Point{500, 200}));
    EXPECT_TRUE(p[3] == (Point{799, 400}));
    EXPECT_TRUE(p[4] == (Point{800, 400}));
    EXPECT_EQ(m.Orbit.Counter, 0);
}

TEST(OrbitMotion, SpiralShrinksOverItsTurnsAndJumpsBack) {
    TMotion m = LogoMotion(2, 640, 480, 0, 0, 200, 100, 1, 2, 0, true);
    float rx = 200.0f;
    for (int tick = 1; tick < 1442; ++tick) {
        m.Step();
        rx = static_cast<float>(rx - 200 / 1442.0);
        ASSERT_EQ(m.Orbit.CurrentRadiusX, rx) << tick;
    }
    EXPECT_LT(m.Orbit.CurrentRadiusX, 0.2f);
    m.Step();
    EXPECT_EQ(m.Orbit.Counter, 0);
    EXPECT_EQ(m.Orbit.CurrentRadiusX, 200.0f);
    EXPECT_EQ(m.Orbit.CurrentRadiusY, 100.0f);
    EXPECT_TRUE((Point{m.X, m.Y}) == (Point{520, 240}));
}

// Fewer than one turn spirals as one turn would: no division by a zero limit,
// and the object keeps moving.
TEST(OrbitMotion, SpiralOfFewerThanOneTurnRunsOneTurn) {
    TMotion one = LogoMotion(2, 640, 480, 50, 40, 200, 150, 3, 1, 0, true);
    const std::vector<Point> expected = Ticks(one, 2000);
    for (float turns : {0.0f, 0.9f, -1.0f, -1e9f}) {
        TMotion m = LogoMotion(2, 640, 480, 50, 40, 200, 150, 3, turns, 0, true);
        EXPECT_EQ(Ticks(m, 2000), expected) << turns;
        EXPECT_EQ(m.Orbit.Limit, 721.0f);
        EXPECT_TRUE(std::isfinite(m.Orbit.CurrentRadiusX));
    }
}

// Figure

TEST(FigureMotion, StepZeroStandsStill) {
    const int w = 31, h = 21;
    TMotion m = LogoMotion(4, 641, 479, w, h, 150, 90, 1.5f, 2.5f, 0);
    for (const Point& p : Ticks(m, 1000)) EXPECT_TRUE(p == (Point{320 + 150 - w / 2, 239 - h / 2}));
}

TEST(FigureMotion, CounterFallsBackToZeroAt7200) {
    TMotion m = LogoMotion(4, 640, 480, 0, 0, 100, 100, 1, 2, 7);
    for (int tick = 1; tick <= 1029; ++tick) {
        m.Step();
        ASSERT_EQ(m.Figure.Counter, tick == 1029 ? 0 : 7 * tick);
    }
    EXPECT_TRUE((Point{m.X, m.Y}) == (Point{420, 240}));
}

TEST(FigureMotion, AnglesScaleWithTheirFrequencies) {
    TMotion m = LogoMotion(4, 640, 480, 0, 0, 100, 100, 1.5f, 2.5f, 9);
    for (int tick = 1; tick <= 100; ++tick) {
        m.Step();
        const int degrees = 9 * tick / 2;
        EXPECT_EQ(m.Figure.AngleX, Rad(degrees * static_cast<double>(2.5f)));
        EXPECT_EQ(m.Figure.AngleY, Rad(degrees * static_cast<double>(1.5f)));
    }
}

// Drop

std::vector<Point> FirstSequence(TMotion& m) {
    std::vector<Point> out;
    do {
        m.Step();
        out.push_back({m.X, m.Y});
    } while (!(m.Drop.Angle == 90.0f && m.Drop.Bounces == 0));
    return out;
}

TEST(DropMotion, StartsOnEitherSideAndCrossesTheArea) {
    const int W = 800, H = 600, w = 64, h = 48;
    for (bool rightward : {true, false}) {
        TMotion m = LogoMotion(3, W, H, w, h, 0, 0, 4, 2.0f, 0, rightward);
        const std::vector<Point> p = FirstSequence(m);
        // Falls from just above the top edge.
        const double top = (H - h) - std::cos(static_cast<double>(Rad(90.0 - 270.0))) * -H;
        EXPECT_EQ(p[0].y, static_cast<int>(top));
        EXPECT_LE(p[0].y, 1 - h);
        EXPECT_EQ(p[0].x, rightward ? 0 : W - w) << rightward;
        for (size_t i = 1; i < p.size(); ++i) {
            if (rightward) EXPECT_GE(p[i].x, p[i - 1].x);
            else EXPECT_LE(p[i].x, p[i - 1].x);
            EXPECT_LE(p[i].y, H - h);
        }
        // After the fall and four bounces it ends beyond the far edge...
        const int travelled = rightward ? p.back().x : (W - w) - p.back().x;
        EXPECT_GT(travelled, W);
        // ... and starts again from its start edge.
        m.Step();
        EXPECT_EQ(m.X, p[0].x);
        EXPECT_EQ(m.Y, p[0].y);
    }
}

TEST(DropMotion, EachBounceIsLowerByTheDecay) {
    const int H = 600, h = 40;
    TMotion m = LogoMotion(3, 800, H, 40, h, 0, 0, 3, 2.0f, 0);
    const std::vector<Point> p = FirstSequence(m);
    // Fall: 90 ticks; bounces of 90, 45 and 23 ticks as the angle step doubles.
    ASSERT_EQ(p.size(), 90u + 90u + 45u + 23u);
    auto peak = [&](size_t from, size_t to) {
        int y = INT_MAX;
        for (size_t i = from; i < to; ++i) y = std::min(y, p[i].y);
        return (H - h) - y;
    };
    EXPECT_EQ(peak(90, 180), 300);
    EXPECT_EQ(peak(180, 225), 150);
    EXPECT_EQ(peak(225, 248), 75);
    EXPECT_EQ(p[90].y, H - h);  // the first bounce leaves from the floor
}

// A count below 1 runs as one bounce, a decay of 0 or less as no decay.
TEST(DropMotion, CountsAndDecaysOutOfRangeKeepBouncing) {
    struct Case {
        float count, decay;
        float asCount, asDecay;
    };
    const Case cases[] = {{0, 2.0f, 1, 2.0f}, {-3, 2.0f, 1, 2.0f},
                          {4, 0.0f, 4, 1.0f}, {4, -2.0f, 4, 1.0f},
                          {0, 0.0f, 1, 1.0f}, {4, std::numeric_limits<float>::quiet_NaN(), 4, 1.0f}};
    for (const Case& c : cases) {
        TMotion m = LogoMotion(3, 800, 600, 40, 40, 0, 0, c.count, c.decay, 0);
        TMotion as = LogoMotion(3, 800, 600, 40, 40, 0, 0, c.asCount, c.asDecay, 0);
        EXPECT_EQ(Ticks(m, 3000), Ticks(as, 3000)) << c.count << " " << c.decay;
    }
    // Without decay every bounce is as high as the drop and the run restarts.
    TMotion m = LogoMotion(3, 800, 600, 40, 40, 0, 0, 2, 0.0f, 0);
    const std::vector<Point> p = FirstSequence(m);
    ASSERT_EQ(p.size(), 90u + 2 * 180u);
    EXPECT_GT(p.back().x, 800);
    int lowest = INT_MAX;
    for (size_t i = 270; i < p.size(); ++i) lowest = std::min(lowest, p[i].y);
    EXPECT_LE(lowest, -39);
}

// Sweep

TEST(SweepMotion, RunsAlongTheLineAndJumpsBack) {
    const int W = 300, w = 40;
    TMotion m = LogoMotion(5, W, 200, w, 30, 100, 100, 1, 0, 0, true, false, true);
    EXPECT_EQ(m.Sweep.X0s, -w);
    EXPECT_EQ(m.Sweep.Y0s, 100);
    for (int lap = 0; lap < 2; ++lap) {
        for (int x = -w + 1; x < W; ++x) {
            m.Step();
            ASSERT_TRUE((Point{m.X, m.Y}) == (Point{x, 100})) << lap << " " << x;
        }
        m.Step();
        ASSERT_TRUE((Point{m.X, m.Y}) == (Point{-w, 100})) << lap;
    }
}

TEST(SweepMotion, BackwardAndVerticalRunsWrapToTheirStart) {
    // Backward, horizontal: from the far edge leftwards until the object has left.
    TMotion back = LogoMotion(5, 300, 200, 40, 30, 50, 50, 10, 0, 0, false, false, true);
    std::vector<Point> p = Ticks(back, 40);
    EXPECT_TRUE(p[0] == (Point{290, 50}));
    EXPECT_TRUE(p[32] == (Point{-30, 50}));
    EXPECT_TRUE(p[33] == (Point{300, 50}));  // at x = -40 it jumps back to the far edge
    // Forward, vertical: from above the top edge down to the bottom edge.
    TMotion down = LogoMotion(5, 300, 200, 40, 30, 120, 120, 5, 0, 0, true, false, false);
    p = Ticks(down, 47);
    EXPECT_TRUE(p[0] == (Point{120, -25}));
    EXPECT_TRUE(p[44] == (Point{120, 195}));
    EXPECT_TRUE(p[45] == (Point{120, -30}));
}

TEST(SweepMotion, SlantedLineFollowsItsSlope) {
    TMotion m = LogoMotion(5, 400, 300, 50, 20, 0, 200, 4, 0, 0, true, false, true);
    EXPECT_EQ(m.Sweep.Slope, 0.5f);
    EXPECT_EQ(m.Sweep.Y0s, -25);
    EXPECT_EQ(m.Sweep.X1s, 350);
    for (const Point& p : Ticks(m, 100)) {
        EXPECT_EQ(p.y, p.x / 2) << p.x;
    }
}

TEST(SweepMotion, PingPongTurnsAtTheEdgesWithoutWrapping) {
    const int W = 320, w = 60;
    for (int s : {1, 7, 59}) {
        TMotion m = LogoMotion(5, W, 200, w, 30, 80, 80, static_cast<float>(s), 0, 0, true, true, true);
        int turnsRight = 0, turnsLeft = 0;
        int x = m.Sweep.X0s;
        bool forward = true;
        for (int tick = 0; tick < 5000; ++tick) {
            m.Step();
            ASSERT_EQ(std::abs(m.X - x), s) << "no jump, step " << s << " tick " << tick;
            if (forward && !m.Sweep.Forward) {
                EXPECT_GT(m.X, W - w);
                ++turnsRight;
            }
            if (!forward && m.Sweep.Forward) {
                EXPECT_LT(m.X, 0);
                ++turnsLeft;
            }
            if (turnsRight > 0) {
                ASSERT_GT(m.X, -s - 1);
                ASSERT_LT(m.X, W - w + s + 1);
            }
            forward = m.Sweep.Forward;
            x = m.X;
            EXPECT_EQ(m.Y, 80);
        }
        EXPECT_GE(turnsRight, 3);
        EXPECT_GE(turnsLeft, turnsRight - 1);
    }
}

TEST(SweepMotion, LongStepTurnsAndJumpsInOneStep) {
    TMotion m = LogoMotion(5, 100, 100, 10, 10, 0, 0, 30, 0, 0, true, true, true);
    std::vector<Point> p = Ticks(m, 4);
    EXPECT_EQ(p[2].x, 80);
    EXPECT_TRUE(m.Sweep.Forward == false);  // 110 passed both the turn and the wrap
    EXPECT_EQ(p[3].x, -10);
}

TEST(SweepMotion, FlagsSetAfterTheLineDoNotLayItOutAgain) {
    // The video window's order: the line is laid out with the construction flags.
    TMotion m;
    m.SetArea(1024, 768);
    m.SetObjectSize(320, 240);
    m.SetEffect(5);
    m.SetSweepLine(50, 70);
    m.SetSpeeds(3, 0, 0);
    m.SetFlags(false, true, false);
    EXPECT_EQ(m.Sweep.X0, 0);
    EXPECT_EQ(m.Sweep.X1, 1024);
    EXPECT_EQ(m.Sweep.Y0, 50);
    EXPECT_EQ(m.Sweep.Y1, 70);
    EXPECT_EQ(m.Sweep.X0s, -320);
    EXPECT_EQ(m.Sweep.CurrentX, -320.0f);
    EXPECT_EQ(m.Sweep.Slope, 20.0f / 1024);
    EXPECT_EQ(m.Sweep.Y0s, 43);
    // Now backward along the vertical axis from the horizontal start point: below
    // both y = 50 and y = 43 at once, it turns and jumps to the line's far end.
    m.Step();
    EXPECT_TRUE(m.Sweep.Forward);
    EXPECT_TRUE((Point{m.X, m.Y}) == (Point{1024, 70}));
}

TEST(SweepMotion, LineOfNoLengthRunsStraight) {
    for (bool horizontal : {true, false}) {
        TMotion m = LogoMotion(5, 0, 0, 10, 10, 5, 9, 2, 0, 0, true, false, horizontal);
        EXPECT_EQ(m.Sweep.Slope, 0.0f);
        for (const Point& p : Ticks(m, 20)) {
            EXPECT_EQ(horizontal ? p.y : p.x, 5);
        }
    }
}

// Values far outside what a package holds never overflow or divide by zero (the
// sanitizers watch this), and positions beyond the 32-bit range saturate.
TEST(Motion, ExtremeSetUpsStayBounded) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int areaW, areaH, objW, objH, sx, sy;
        float a, b, c;
    };
    const Case cases[] = {
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN, 1e30f, -1e30f, 1e30f},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, -inf, inf, -inf},
        {0, 0, 0, 0, 0, 0, nan, nan, nan},
        {1, 1, 5000, 5000, 1, 1, 2147483647.0f, 1e-30f, -2147483648.0f},
        {640, 480, 100, 50, 100, 100, -7, 1e-30f, 3},
        {640, 480, 100, 50, 100, 100, -2147483648.0f, inf, 2147483648.0f},
    };
    for (const Case& c : cases) {
        for (int effect = 1; effect <= 6; ++effect) {
            for (bool flag : {true, false}) {
                TMotion m =
                    LogoMotion(effect, c.areaW, c.areaH, c.objW, c.objH, c.sx, c.sy, c.a, c.b, c.c, flag, flag, !flag);
                const std::vector<Point> p = Ticks(m, 300);
                TMotion again =
                    LogoMotion(effect, c.areaW, c.areaH, c.objW, c.objH, c.sx, c.sy, c.a, c.b, c.c, flag, flag, !flag);
                EXPECT_EQ(Ticks(again, 300), p) << effect;
            }
        }
    }
    TMotion orbit = LogoMotion(2, INT_MAX, INT_MAX, 0, 0, INT_MAX, INT_MAX, 0, 0, 0, false);
    orbit.Step();
    EXPECT_EQ(orbit.X, INT_MAX);  // cos 0 x 2^31 + 2^30 saturates
    EXPECT_EQ(orbit.Y, INT_MAX / 2);
}

}  // namespace
}  // namespace saver
