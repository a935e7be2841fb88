#include "ports/headless/bitmap_screen.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

// A viewer that mirrors the screen copies only what was presented since it last looked.
TEST(BitmapScreenTest, UnshownHoldsWhatWasPresentedSinceItWasCleared) {
    BitmapScreen screen(640, 480);
    TBitmap frame(640, 480, PixelFormat::pf32bit);
    EXPECT_TRUE(screen.Unshown().Empty());
    const TRect areas[] = {Rect(0, 0, 10, 10), Rect(500, 400, 700, 500)};
    screen.Present(frame, areas, 2);
    ASSERT_EQ(screen.Unshown().Count(), 2);
    EXPECT_EQ(screen.Unshown()[0].Right, 10);
    const TRect clipped = screen.Unshown()[1];
    EXPECT_EQ(clipped.Left, 500);
    EXPECT_EQ(clipped.Right, 640);  // what lies off the screen is not shown
    EXPECT_EQ(clipped.Bottom, 480);
    const TRect again = Rect(2, 2, 8, 8);
    screen.Present(frame, &again, 1);
    EXPECT_EQ(screen.Unshown().Count(), 2);  // inside what is unshown already
    screen.ClearUnshown();
    EXPECT_TRUE(screen.Unshown().Empty());
    screen.Present(frame);
    ASSERT_EQ(screen.Unshown().Count(), 1);
    EXPECT_EQ(AreaOf(screen.Unshown()[0]), 640 * 480);
    EXPECT_EQ(screen.PresentCount(), 3);
    EXPECT_EQ(screen.PresentedPixels(), 100 + 140 * 80 + 36 + 640 * 480);
}

}  // namespace
}  // namespace saver
