// A held picture's pan and zoom: the views over the hold and the bilinear frames.
#include "graphics/pan_zoom.h"

#include <gtest/gtest.h>

#include "support/pictures.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace saver {
namespace {

using test::CentreOf;
using test::SamePixels;

TBitmap Noise(int w, int h) {
    TBitmap b(w, h);
    // A fixed seed makes the same picture on every run, and the shift by 8 leaves the top byte of
    // each pixel zero.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            b.Row32(y)[x] = seed >> 8;
        }
    return b;
}

TEST(PanZoom, ViewsStartAtThePictureAndEndInsideItOnTheDriftsSide) {
    constexpr int w = 640, h = 360;
    struct Case {
        int zoom, dx, dy;
    };
    for (const Case c : {Case{10, 0, 0}, Case{10, 1, 0}, Case{25, -1, 1}, Case{100, 1, -1}, Case{1, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.dx << " " << c.dy);
        const PanZoomView start = PanZoomAt(w, h, c.zoom, c.dx, c.dy, 0);
        EXPECT_EQ(start.Left, 0);
        EXPECT_EQ(start.Top, 0);
        // Positions and steps count in 65536ths of a source pixel, so 65536 moves one source pixel
        // for each frame pixel.
        EXPECT_EQ(start.Step, 65536);
        const PanZoomView end = PanZoomAt(w, h, c.zoom, c.dx, c.dy, 1.0);
        EXPECT_NEAR(end.Step, 65536.0 * 100 / (100 + c.zoom), 1);
        // The margin left by the zoom, and the share of it before the window.
        const double marginX = w * (65536.0 - end.Step), marginY = h * (65536.0 - end.Step);
        // Drifts of -1, 0 and 1 put none, half or all of the margin before the window. At zoom 25
        // the step is about 52429, the window is 512 of 640 pixels wide, and the margin is 128.
        EXPECT_NEAR(end.Left, marginX * (1 + c.dx) / 2, 1);
        EXPECT_NEAR(end.Top, marginY * (1 + c.dy) / 2, 1);
        // Every frame pixel reads inside the picture.
        EXPECT_GE(end.Left, 0);
        // Positions only grow along a row or column, so checking the first and last pixel is
        // enough for those between.
        EXPECT_LT(end.Left + int64_t{w - 1} * end.Step, int64_t{w} << 16);
        EXPECT_LT(end.Top + int64_t{h - 1} * end.Step, int64_t{h} << 16);
    }
}

TEST(PanZoom, OutOfRangeSettingsAreBounded) {
    // Zoom 500 must act as 100, drifts of 7 and -7 as 1 and -1, and progress 16 as 1. Below, a
    // negative zoom acts as none.
    const PanZoomView a = PanZoomAt(100, 100, 500, 7, -7, 16.0);
    const PanZoomView b = PanZoomAt(100, 100, 100, 1, -1, 1.0);
    EXPECT_EQ(a.Step, b.Step);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    const PanZoomView still = PanZoomAt(100, 100, -3, 0, 0, 0.5);
    EXPECT_EQ(still.Step, 65536);
}

TEST(PanZoom, TheFirstFrameIsThePicture) {
    const TBitmap src = Noise(97, 41);
    TBitmap dst(97, 41);
    PanZoomer p;
    // At progress 0 every position is a whole source pixel, so blending must give an exact copy
    // even with a zoom and drift set.
    p.Draw(src, PanZoomAt(97, 41, 30, 1, 1, 0), dst);
    EXPECT_TRUE(SamePixels(dst, src));
}

TEST(PanZoom, FramesAreBilinearAtFractionsOfAPixel) {
    const int w = 123, h = 77;
    const TBitmap src = Noise(w, h);
    TBitmap dst(w, h);
    PanZoomer p;
    for (const double progress : {0.00002, 0.3, 0.719, 1.0}) {
        const PanZoomView v = PanZoomAt(w, h, 37, 1, -1, progress);
        p.Draw(src, v, dst);
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The reference starts from the same fixed-point view but blends in doubles, so
                // only the rounding inside Draw can make a difference.
                const double u = (v.Left + double(x) * v.Step) / 65536, t = (v.Top + double(y) * v.Step) / 65536;
                const int x0 = int(u), y0 = int(t);
                // The last column and row have no further neighbour and blend with themselves.
                const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
                const double fx = u - x0, fy = t - y0;
                // Each of the three colour bytes is blended and compared on its own.
                for (int shift = 0; shift <= 16; shift += 8) {
                    auto at = [&](int xx, int yy) { return double((src.Row32(yy)[xx] >> shift) & 0xFF); };
                    const double want = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                        (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                    const int got = int((dst.Row32(y)[x] >> shift) & 0xFF);
                    worst = std::max(worst, int(std::lround(std::abs(got - want))));
                }
                ASSERT_EQ(dst.Row32(y)[x] & ~kColorBits, 0u);
            }
        // 8-bit weights, rounded down twice.
        EXPECT_LE(worst, 3) << progress;
    }
}

// A slow zoom over 400 frames moves the picture by a fraction of a pixel a frame,
// and by something every frame.
TEST(PanZoom, SlowSettingsMoveLessThanAPixelEachFrame) {
    const int w = 320, h = 180;
    TBitmap src(w, h);
    // The white block stays whole in every frame: at the full zoom of 10 its right edge has gone
    // from 280 to 308 of 320 and its top from 20 to 4. Its centre therefore moves by the zoom
    // alone, about 29 pixels over 400 frames or 0.07 a frame.
    for (int y = 20; y < 60; ++y)
        for (int x = 220; x < 280; ++x) src.Row32(y)[x] = 0xFFFFFF;
    TBitmap dst(w, h);
    PanZoomer p;
    double px = 0, py = 0;
    for (int frame = 0; frame <= 400; ++frame) {
        p.Draw(src, PanZoomAt(w, h, 10, -1, 1, frame / 400.0), dst);
        double cx, cy;
        CentreOf(dst, cx, cy);
        // Frame 0 has no frame before it to measure from.
        if (frame > 0) {
            const double shift = std::hypot(cx - px, cy - py);
            EXPECT_GT(shift, 0.01) << frame;
            EXPECT_LT(shift, 1.0) << frame;
        }
        px = cx;
        py = cy;
    }
}

}  // namespace
}  // namespace saver
