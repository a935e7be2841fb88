// A held picture's pan and zoom in a saver run in virtual time: every frame of the
// hold moves it by a fraction of a pixel, the next transition starts from the last
// frame shown, and a saver without the setting holds its pictures still.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "saver/show_fixture.h"
#include "support/pictures.h"

namespace saver::test {
namespace {

constexpr int kW = 160, kH = 120;

// Black with a white square up and right of the middle: its centre tells where the
// picture stands.
std::vector<uint8_t> SquareJpeg() {
    TBitmap picture(kW, kH);
    for (int y = 20; y < 50; ++y)
        for (int x = 100; x < 130; ++x) picture.Row32(y)[x] = 0xFFFFFF;
    return EncodeJpeg(picture, JpegOptions().Quality(95));
}

BackgroundCase Held(const std::string& panZoom, int pause) {
    BackgroundCase b;
    b.jpeg = SquareJpeg();
    b.pause = pause;
    b.panZoom = panZoom;
    return b;
}

bool SamePixels(const TBitmap& a, const TBitmap& b, int fromX = 0) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = fromX; x < a.Width(); ++x)
            if (a.Row32(y)[x] != b.Row32(y)[x]) return false;
    return true;
}

// 10 per cent over 4 s, drifting south-east: 160 frames, about 0.1 pixel each.
TEST(PanZoomShow, EveryFrameOfTheHoldMovesByLessThanAPixel) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Held("4010", 4000)});
    s.Show(kW, kH);
    s.At(1000);
    TBitmap before = s.Screen();
    double px, py;
    CentreOf(before, px, py);
    for (Millis t = 1025; t <= 2000; t += 25) {
        const int presents = s.screen->PresentCount();
        const long long pixels = s.screen->PresentedPixels();
        s.At(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(s.screen->PresentCount(), presents + 1);
        EXPECT_EQ(s.screen->PresentedPixels(), pixels + kW * kH) << "the whole screen changes";
        EXPECT_FALSE(SamePixels(s.Screen(), before));
        double cx, cy;
        CentreOf(s.Screen(), cx, cy);
        const double shift = std::hypot(cx - px, cy - py);
        EXPECT_GT(shift, 0.02);
        EXPECT_LT(shift, 1.0);
        // The square lies up and right of the middle; the view drifts down and right.
        EXPECT_LT(cy, py + 0.001) << "the square goes up";
        before = s.Screen();
        px = cx;
        py = cy;
    }
    EXPECT_TRUE(s.View().Slides().HeldPictureMoves());
    EXPECT_FALSE(s.View().Frames().Resting());
}

TEST(PanZoomShow, TheNextTransitionStartsFromTheLastFrameShown) {
    ShowRun s;
    s.NoStartup();
    // Its hold ends at 1010, between the frames of 1000 and 1025.
    BackgroundCase next = Held("", 1000);
    next.jpeg = SolidJpeg(kW, kH, kGreen);
    next.type = 2;  // WipeRight, 4 columns a step
    next.speed = 100;
    s.AddBackgrounds({Held("2030", 1010), next});
    s.Show(kW, kH);
    s.At(0);
    const TBitmap first = s.Screen();
    s.At(1009);
    const TBitmap last = s.Screen();
    EXPECT_FALSE(SamePixels(first, last)) << "the hold moved the picture";
    s.At(1250);
    EXPECT_FALSE(s.View().Slides().HeldPictureMoves());
    EXPECT_TRUE(Near(s.ScreenAt(0, kH / 2), kGreen)) << "the wipe is on its way";
    EXPECT_TRUE(SamePixels(s.Screen(), last, 40)) << "beside the wipe: the last frame of the hold";
    EXPECT_TRUE(SamePixels(s.Transition().Held(), last));
}

// No key (every existing saver), a zoom of 0 and values the engine does not take:
// the picture is held still and the frame loop rests.
TEST(PanZoomShow, WithoutAZoomThePictureIsHeldStill) {
    for (const char* value : {"", "0", "5000", "-3010", "ten"}) {
        SCOPED_TRACE(value);
        ShowRun s;
        s.NoStartup();
        s.AddBackgrounds({Held(value, 2000)});
        s.Show(kW, kH);
        s.At(1000);
        EXPECT_EQ(s.screen->PresentCount(), 1);
        EXPECT_FALSE(s.View().Slides().HeldPictureMoves());
        EXPECT_TRUE(s.View().Frames().Resting());
    }
}

// Drifts chosen afresh: by the run's own seed, so that two runs show the same frames,
// and not all showings go the same way.
TEST(PanZoomShow, DriftsChosenAfreshRepeatFromRunToRun) {
    auto corners = [] {
        ShowRun s;
        s.NoStartup();
        s.AddBackgrounds({Held("9020", 500)});  // one picture, shown again and again
        s.Show(kW, kH);
        std::vector<std::pair<int32_t, int32_t>> seen;
        for (int showing = 0; showing < 8; ++showing) {
            s.At(showing * 500 + 490);
            seen.emplace_back(s.View().Slides().HeldView().Left, s.View().Slides().HeldView().Top);
        }
        return seen;
    };
    const auto a = corners();
    EXPECT_EQ(a, corners());
    std::set<std::pair<int32_t, int32_t>> ways(a.begin(), a.end());
    EXPECT_GE(ways.size(), 3u);
}

}  // namespace
}  // namespace saver::test
