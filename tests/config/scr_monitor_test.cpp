#include "config/scr_monitor.h"

#include <gtest/gtest.h>

#include "graphics/bitmap.h"

namespace saver {
namespace {

constexpr uint32_t kPage = 0x00C8D0D4;

Pixel CentreOf(const TBitmap& canvas, int corner) {
    const TRect m = TScrMonitor::MarkerOf(corner);
    return canvas.PixelAt((m.Left + m.Right) / 2, (m.Top + m.Bottom) / 2);
}

TEST(ScrMonitor, CornersTakeTheirValuesOrderAndCycle) {
    TScrMonitor monitor;
    EXPECT_EQ(monitor.Corners(), "----");
    monitor.SetCorners("-YNx");
    EXPECT_EQ(monitor.Corners(), "-YN-");
    monitor.Cycle(1);
    EXPECT_EQ(monitor.Corners(), "-NN-");
    monitor.Cycle(2);
    EXPECT_EQ(monitor.Corners(), "-N--");
    monitor.Cycle(-1);
    monitor.Cycle(4);
    EXPECT_EQ(monitor.Corners(), "-N--");
}

TEST(ScrMonitor, EachCornersMarkerIsOnItsOwnCornerAndHitsItself) {
    const TRect tl = TScrMonitor::MarkerOf(0);
    const TRect tr = TScrMonitor::MarkerOf(1);
    const TRect br = TScrMonitor::MarkerOf(2);
    const TRect bl = TScrMonitor::MarkerOf(3);
    EXPECT_LT(tl.Right, tr.Left);
    EXPECT_EQ(tl.Top, tr.Top);
    EXPECT_LT(tr.Bottom, br.Top);
    EXPECT_EQ(br.Top, bl.Top);
    EXPECT_EQ(tl.Left, bl.Left);
    for (int corner = 0; corner < 4; ++corner) {
        const TRect m = TScrMonitor::MarkerOf(corner);
        for (int y = m.Top; y < m.Bottom; ++y)
            for (int x = m.Left; x < m.Right; ++x) ASSERT_EQ(TScrMonitor::CornerAt(x, y), corner) << x << "," << y;
    }
    const struct { int x, y; } misses[] = {{-1, 10}, {92, 10}, {92, 66}, {10, 66}, {92, 155}, {183, 169}, {7, 4}};
    for (const auto& m : misses) EXPECT_EQ(TScrMonitor::CornerAt(m.x, m.y), -1) << m.x << "," << m.y;
}

TEST(ScrMonitor, APaintedCornerShowsItsStateAndLeavesTheRestAsItWas) {
    TScrMonitor monitor;
    TBitmap normal;
    monitor.Paint(normal, kPage);
    ASSERT_EQ(normal.Width(), TScrMonitor::kWidth);
    ASSERT_EQ(normal.Height(), TScrMonitor::kHeight);
    EXPECT_EQ(normal.PixelAt(0, 0), PixelOf(kPage));
    const Pixel screen = CentreOf(normal, 0);
    for (int corner = 1; corner < 4; ++corner) EXPECT_EQ(CentreOf(normal, corner), screen);

    const struct {
        const char* corners;
        uint32_t colour;  // of corner 2's marker
    } cases[] = {{"--Y-", 0x0000C000}, {"--N-", 0x000000C0}};
    for (const auto& c : cases) {
        monitor.SetCorners(c.corners);
        TBitmap painted;
        monitor.Paint(painted, kPage);
        EXPECT_NE(CentreOf(painted, 2), screen) << c.corners;
        const TRect m = TScrMonitor::MarkerOf(2);
        // The start marker is a disc; the never marker a red tile crossed in white:
        // either way the state's colour sits beside the centre.
        EXPECT_EQ(painted.PixelAt(m.Left + 6, (m.Top + m.Bottom) / 2), PixelOf(c.colour)) << c.corners;
        int changed = 0;
        for (int y = 0; y < painted.Height(); ++y)
            for (int x = 0; x < painted.Width(); ++x)
                if (painted.PixelAt(x, y) != normal.PixelAt(x, y)) {
                    ++changed;
                    ASSERT_EQ(TScrMonitor::CornerAt(x, y), 2) << x << "," << y << " " << c.corners;
                }
        EXPECT_GT(changed, 100) << c.corners;
    }
}

}  // namespace
}  // namespace saver
