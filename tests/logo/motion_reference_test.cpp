// Long runs of every motion effect against positions re-derived here from the
// motion rules, written apart from the movers: the orbit's and the figure's
// counters in closed form, the drop as a loop over its bounces, the sweep on one
// main axis for both orientations.
#include "logo/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace saver {
namespace {

struct Point {
    int x;
    int y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

struct MotionSetup {
    int effect;
    int areaW, areaH, objW, objH;
    int sx, sy;  // the origin and the sweep line's ends
    float a, b, c;
    bool f1, f2, f3;
};

void PrintTo(const MotionSetup& s, std::ostream* os) {
    *os << "effect " << s.effect << " area " << s.areaW << "x" << s.areaH << " object " << s.objW << "x" << s.objH
        << " origin " << s.sx << "," << s.sy << " speeds " << s.a << "," << s.b << "," << s.c << " flags " << s.f1
        << s.f2 << s.f3;
}

constexpr int kTicks = 20000;

float F(double v) { return static_cast<float>(v); }
int T(double v) { return static_cast<int>(v); }  // in range for every set-up below
float Rad(double degrees) { return F(degrees * 2.0 * 3.1415927f / 360.0); }

std::vector<Point> BounceReference(const MotionSetup& s) {
    std::vector<Point> out;
    int64_t x = 0, y = 0;
    int64_t dx = T(s.a), dy = T(s.b);
    const int64_t right = s.areaW - s.objW, bottom = s.areaH - s.objH;
    for (int k = 0; k < kTicks; ++k) {
        x += dx;
        y += dy;
        if (x < 0) dx = -dx;
        if (x > right) dx = -dx;
        if (y < 0) dy = -dy;
        if (y > bottom) dy = -dy;
        out.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    return out;
}

// The counter after k ticks of step s that falls back to 0 once it reaches limit.
int64_t CounterAt(int64_t k, int64_t s, double limit) {
    if (s <= 0) return s * k;
    const int64_t period = static_cast<int64_t>(std::ceil(limit / s));
    return s * (k % period);
}

std::vector<Point> OrbitReference(const MotionSetup& s) {
    std::vector<Point> out;
    const int step = T(s.a);
    const int turns = T(s.b) < 1 ? 1 : T(s.b);
    const float limit = s.f1 ? F(turns * 721.0) : 721.0f;
    const int cx = s.areaW / 2, cy = s.areaH / 2;
    float rx = F(s.sx), ry = F(s.sy);
    for (int64_t k = 1; k <= kTicks; ++k) {
        const int64_t counter = CounterAt(k, step, limit);
        if (s.f1) {
            rx = F(rx - s.sx / static_cast<double>(limit));
            ry = F(ry - s.sy / static_cast<double>(limit));
        }
        if (step > 0 && counter == 0) {
            rx = F(s.sx);
            ry = F(s.sy);
        }
        const double angle = Rad(static_cast<double>(counter / 2));
        out.push_back({T(std::cos(angle) * rx + cx - s.objW / 2), T(std::sin(angle) * ry + cy - s.objH / 2)});
    }
    return out;
}

std::vector<Point> FigureReference(const MotionSetup& s) {
    std::vector<Point> out;
    const int step = T(s.c);
    const int cx = s.areaW / 2, cy = s.areaH / 2;
    for (int64_t k = 1; k <= kTicks; ++k) {
        const double degrees = static_cast<double>(CounterAt(k, step, 7200) / 2);
        const double ax = Rad(degrees * s.b), ay = Rad(degrees * s.a);
        out.push_back({T(std::cos(ax) * s.sx + cx - s.objW / 2), T(std::sin(ay) * s.sy + cy - s.objH / 2)});
    }
    return out;
}

std::vector<Point> DropReference(const MotionSetup& s) {
    std::vector<Point> out;
    const int count = T(s.a) < 1 ? 1 : T(s.a);
    const double decay = s.b > 0 ? s.b : 1.0;
    const float span = F(s.areaW);
    while (out.size() < kTicks) {
        float xStep = F(span / (count * 180.0)), runX = 0.0f, angleStep = 1.0f, angle = 90.0f;
        int amplitude = -s.areaH;
        // The fall, then count bounces, each running its angle up to 180 degrees.
        for (int phase = 0; phase <= count && out.size() < kTicks; ++phase) {
            for (;;) {
                const double t = Rad(angle - 270.0);
                const int y = T((s.areaH - s.objH) - std::cos(t) * amplitude);
                const int x = s.f1 ? T(runX) : T(static_cast<double>(span) - runX - s.objW);
                out.push_back({x, y});
                runX = F(static_cast<double>(runX) + xStep);
                angle = F(static_cast<double>(angle) + angleStep);
                if (angle >= 180.0f || out.size() == kTicks) break;
            }
            amplitude = T(amplitude / decay);
            angleStep = F(angleStep * decay);
            xStep = F(xStep * decay);
            angle = 0.0f;
        }
    }
    return out;
}

// u runs along the main axis over the area's length, v across it from the line's
// value a at u = 0 to b at u = length.
std::vector<Point> SweepReference(const MotionSetup& s) {
    std::vector<Point> out;
    const bool horizontal = s.f3;
    const int length = horizontal ? s.areaW : s.areaH;
    const int size = horizontal ? s.objW : s.objH;
    const float slope = F(static_cast<double>(s.sy - s.sx) / length);
    const int uStart = -size, uTurn = length - size;
    const int vStart = T(s.sx - static_cast<double>(size) * slope);
    const double step = T(s.a);
    bool forward = s.f1;
    float u = forward ? F(uStart) : F(length);
    float v = forward ? F(vStart) : F(s.sy);
    for (int k = 0; k < kTicks; ++k) {
        const double sign = forward ? 1.0 : -1.0;
        u = F(u + sign * step);
        v = F(v + sign * (step * slope));
        if (forward) {
            if (s.f2 && u > uTurn) forward = false;
            if (u >= length) {
                u = F(uStart);
                v = F(vStart);
            }
        } else {
            if (s.f2 && u < 0) forward = true;
            if (u <= uStart) {
                u = F(length);
                v = F(s.sy);
            }
        }
        out.push_back(horizontal ? Point{T(u), T(v)} : Point{T(v), T(u)});
    }
    return out;
}

std::vector<Point> Reference(const MotionSetup& s) {
    switch (s.effect) {
    case 1:
        return BounceReference(s);
    case 2:
        return OrbitReference(s);
    case 3:
        return DropReference(s);
    case 4:
        return FigureReference(s);
    case 5:
        return SweepReference(s);
    default:
        return std::vector<Point>(kTicks, Point{0, 0});
    }
}

std::vector<Point> Moved(const MotionSetup& s) {
    TMotion m;
    m.SetArea(s.areaW, s.areaH);
    m.SetObjectSize(s.objW, s.objH);
    m.SetEffect(s.effect);
    m.SetOrigin(s.sx, s.sy);
    m.SetSpeeds(s.a, s.b, s.c);
    m.SetFlags(s.f1, s.f2, s.f3);
    m.SetSweepLine(s.sx, s.sy);
    std::vector<Point> out;
    for (int k = 0; k < kTicks; ++k) {
        m.Step();
        out.push_back({m.X, m.Y});
    }
    return out;
}

const MotionSetup kSetups[] = {
    // Bounce: steps of either sign, an object wider than the area.
    {1, 1920, 1080, 256, 128, 0, 0, 3, 2, 0, false, false, false},
    {1, 640, 480, 100, 50, 0, 0, 5, 5, 0, false, false, false},
    {1, 101, 77, 33, 17, 0, 0, 7, -4, 0, false, false, false},
    {1, 800, 600, 900, 50, 0, 0, 4, 3, 0, false, false, false},
    {1, 1024, 768, 320, 240, 0, 0, -6, 0, 0, false, false, false},
    // Orbit: ellipses, spirals over one to three turns, a negative step.
    {2, 1920, 1080, 256, 128, 600, 400, 1, 0, 0, false, false, false},
    {2, 1024, 768, 320, 240, 150, 150, 2, 0, 0, false, false, false},
    {2, 640, 480, 64, 64, 200, 150, 7, 3, 0, true, false, false},
    {2, 1920, 1080, 256, 128, 683, 391, 1, 2, 0, true, false, false},
    {2, 800, 600, 50, 50, 250, 200, -3, 0, 0, false, false, false},
    {2, 801, 601, 51, 49, 300, 100, 5, 1, 0, true, false, false},
    {2, 801, 601, 51, 49, 300, 100, 4, 0, 0, true, false, false},
    // Drop: both sides, decays above and below 1, out-of-range count and decay.
    {3, 1920, 1080, 256, 128, 0, 0, 4, 2.0f, 0, true, false, false},
    {3, 1024, 768, 320, 240, 0, 0, 3, 1.5f, 0, false, false, false},
    {3, 640, 480, 64, 48, 0, 0, 1, 3.0f, 0, true, false, false},
    {3, 800, 600, 100, 100, 0, 0, 6, 1.2f, 0, false, false, false},
    {3, 333, 222, 11, 7, 0, 0, 2, 0.7f, 0, true, false, false},
    {3, 1280, 1024, 128, 128, 0, 0, 0, 0.0f, 0, true, false, false},
    {3, 1280, 1024, 128, 128, 0, 0, 5, -2.0f, 0, false, false, false},
    // Figure: tenths for frequencies, several steps, a standing and a backward one.
    {4, 1920, 1080, 256, 128, 600, 400, 1.5f, 2.5f, 1, false, false, false},
    {4, 1024, 768, 320, 240, 150, 150, 1.0f, 2.0f, 3, false, false, false},
    {4, 640, 480, 64, 64, 250, 200, 0.7f, 1.3f, 7, false, false, false},
    {4, 800, 600, 50, 50, 300, 250, 3.0f, 0.1f, 16, false, false, false},
    {4, 999, 555, 1, 1, 400, 250, 2.0f, 1.0f, -5, false, false, false},
    {4, 999, 555, 1, 1, 400, 250, 2.0f, 1.0f, 0, false, false, false},
    // Sweep: both axes and directions, wrapping and ping-pong, a step longer
    // than the object.
    {5, 1920, 1080, 256, 128, 100, 900, 3, 0, 0, true, false, true},
    {5, 1920, 1080, 256, 128, 1700, 200, 5, 0, 0, false, false, false},
    {5, 1024, 768, 320, 240, 300, 100, 7, 0, 0, true, true, true},
    {5, 640, 480, 64, 48, 50, 600, 3, 0, 0, false, true, false},
    {5, 800, 600, 100, 80, 0, 599, 150, 0, 0, true, true, true},
    {5, 777, 555, 33, 22, 400, 13, 1, 0, 0, false, false, true},
    {5, 777, 555, 33, 22, 13, 400, 2, 0, 0, true, true, false},
    {5, 640, 480, 64, 48, 100, 300, 4, 0, 0, true, true, true},  // lands on both turn points
    // Still: the line mover, and effects outside 1 to 6.
    {6, 640, 480, 100, 50, 10, 10, 5, 5, 5, true, true, true},
    {0, 640, 480, 100, 50, 10, 10, 5, 5, 5, true, true, true},
    {7, 640, 480, 100, 50, 10, 10, 5, 5, 5, true, true, true},
    {-2, 640, 480, 100, 50, 10, 10, 5, 5, 5, true, true, true},
};

class MotionReference : public ::testing::TestWithParam<MotionSetup> {};

TEST_P(MotionReference, MatchesTickAfterTick) {
    const std::vector<Point> moved = Moved(GetParam());
    const std::vector<Point> expected = Reference(GetParam());
    ASSERT_EQ(moved.size(), expected.size());
    for (size_t k = 0; k < moved.size(); ++k) ASSERT_EQ(moved[k], expected[k]) << "tick " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(LongRuns, MotionReference, ::testing::ValuesIn(kSetups));

// The native build and the Windows build must produce the same positions bit for
// bit, trigonometry included. The digest of every long run above was computed
// once and found identical in both builds.
TEST(MotionReference, SameDigestInEveryBuild) {
    uint64_t digest = 14695981039346656037ull;
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            digest ^= (v >> (8 * i)) & 0xFF;
            digest *= 1099511628211ull;
        }
    };
    for (const MotionSetup& s : kSetups) {
        for (const Point& p : Moved(s)) {
            mix(static_cast<uint32_t>(p.x));
            mix(static_cast<uint32_t>(p.y));
        }
    }
    EXPECT_EQ(digest, 12804825986177316539ull);
}

}  // namespace
}  // namespace saver
