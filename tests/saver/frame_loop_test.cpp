// The frame loop composes and presents only what changed: at every frame the screen
// equals the frame composed whole (the background, then every logo over it), while
// a still picture presents nothing and moving logos present little more than their
// old and new places.
#include <gtest/gtest.h>

#include <string>

#include "graphics/blit.h"
#include "logo/logo_draw.h"
#include "saver/show_fixture.h"
#include "support/logo_package.h"
#include "support/pictures.h"

namespace saver::test {
namespace {

void AddVideo(ShowRun& s, int x, int y, int w, int h) {
    s.pkg.Set("VideoScr", true);
    s.pkg.AddBlob("VideoPointer", "VideoCount", std::string("RIFF....AVI LIST"));
    s.pkg.Set("VidEffect", 0);
    for (int n = 1; n <= 8; ++n) s.pkg.Set("VidOption" + std::to_string(n), n == 8 ? 40 : 0);
    for (int n = 10; n <= 13; ++n) s.pkg.Set("VidOption" + std::to_string(n), false);
    s.pkg.Set("VidHSize", w);
    s.pkg.Set("VidVSize", h);
    s.pkg.Set("VidPosX", x);
    s.pkg.Set("VidPosY", y);
}

// A photo-like picture, one for each seed.
BackgroundCase Bg(uint32_t seed, int type, int speed, int pause) {
    BackgroundCase b;
    b.jpeg = EncodeJpeg(PhotoPattern(120, 90, seed));
    b.type = type;
    b.speed = speed;
    b.pause = pause;
    return b;
}

// The frame composed whole from the run's state, as the loop composed every frame
// before it learned to compose only what changed.
TBitmap WholeFrame(const ShowRun& s) {
    const SaverRunView run = s.View();
    TBitmap frame(s.screen->Width(), s.screen->Height());
    Draw(frame, 0, 0, run.BgTransition().Output(), RasterOp::SrcCopy);
    if (run.Frames().WithLogos()) DrawLogos(run.Logos(), frame);
    return frame;
}

// From the first frame of the loop to until, every step ms: the time advanced, a
// frame (on top of the loop's own), and the screen compared with the whole frame.
::testing::AssertionResult EveryFrameIsWhole(ShowRun& s, Millis until, Millis step) {
    int frames = 0;
    for (Millis t = 0; t <= until; t += step) {
        s.At(t);
        if (!s.View().Frames().FrameTimer().Enabled()) continue;
        s.Frame();
        ++frames;
        ::testing::AssertionResult same = SamePixels(s.Screen(), WholeFrame(s));
        if (!same) return same << " at " << t << " ms";
    }
    if (frames == 0) return ::testing::AssertionFailure() << "the frame loop never ran";
    return ::testing::AssertionSuccess();
}

TEST(FrameLoop, AStillPicturePresentsNothing) {
    ShowRun s;
    s.NoStartup();
    // The first picture is placed at once, the second wiped in from the top.
    s.AddBackgrounds({Bg(kRed, 1, 20, 100), Bg(kGreen, 3, 20, 600000)});
    s.Show(200, 150);
    s.At(50);
    const int first = s.screen->PresentCount();
    const long long whole = s.screen->PresentedPixels();
    EXPECT_EQ(first, 1);
    s.At(2000);
    const int wiped = s.screen->PresentCount();
    EXPECT_GT(wiped, first + 5) << "the wipe is shown frame by frame";
    EXPECT_LT(s.screen->PresentedPixels() - whole, 200LL * 150 * (wiped - first) / 2)
        << "each frame presents the rows it wiped";
    s.At(10000);
    EXPECT_EQ(s.screen->PresentCount(), wiped);
    EXPECT_TRUE(SamePixels(s.Screen(), WholeFrame(s)));
    EXPECT_FALSE(s.View().Frames().FrameTimer().Enabled()) << "the frame loop rests";
}

// A show without logos rests between its transitions and takes up the rhythm of its
// frames again at the next: every frame at a multiple of 25 ms from the first, the
// same frames as a loop that never rests.
TEST(FrameLoop, RestsBetweenTransitionsInItsRhythm) {
    const auto run = [](bool rest, std::vector<Millis>& frames, std::vector<Pixel>& middle) {
        ShowRun s;
        s.AddStartup(SolidJpeg(100, 80, kGreen), 333);
        s.AddBackgrounds({Bg(kRed, 3, 20, 613), Bg(kBlue, 36, 30, 377), Bg(kWhite, 30, 10, 1000)});
        s.Show(120, 90);
        for (Millis t = 0; t <= 6000; ++t) {
            const int before = s.screen->PresentCount();
            s.At(t);
            // Without rest: a loop that is woken at once whenever it rests, in its
            // rhythm, presents what the loop that never rests presents.
            if (!rest && s.View().Running() && s.View().Frames().Resting()) s.WakeFrameLoop();
            if (s.screen->PresentCount() != before) {
                frames.push_back(t);
                middle.push_back(s.ScreenAt(60, 45));
            }
        }
    };
    std::vector<Millis> resting, awake;
    std::vector<Pixel> restingPixels, awakePixels;
    run(true, resting, restingPixels);
    run(false, awake, awakePixels);
    ASSERT_GT(resting.size(), 30u);
    EXPECT_EQ(resting, awake);
    EXPECT_EQ(restingPixels, awakePixels);
    for (size_t i = 1; i < resting.size(); ++i)
        EXPECT_EQ((resting[i] - resting[1]) % 25, 0) << "frame at " << resting[i];
}

// Two logos bouncing every 20 ms: a frame every 25 ms, each of their old and new
// places only.
TEST(FrameLoop, MovingLogosPresentTheirPlacesEveryFrame) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Bg(kBlue, 1, 20, 600000)});
    LogoCase a, b;
    a.tick = b.tick = 20;  // a step before every frame
    b.o1 = 200;
    b.o2 = 120;
    b.o3 = 2;
    b.o4 = 3;
    AddLogos(s.pkg, {a, b});
    s.Show(400, 300);
    s.At(1000);
    const int presents = s.screen->PresentCount();
    const long long pixels = s.screen->PresentedPixels();
    s.At(2000);
    EXPECT_EQ(s.screen->PresentCount() - presents, 40);
    // Each logo 40 x 30 and a few pixels on, joined when they are near: a tenth of
    // the screen at most.
    EXPECT_LE(s.screen->PresentedPixels() - pixels, 40LL * 400 * 300 / 10);
    EXPECT_TRUE(SamePixels(s.Screen(), WholeFrame(s)));
}

// The edge cases together, frame by frame against the whole frame: transitions of
// the background under moving logos, a logo cycling its pictures through their own
// transitions, a logo sweeping out of the screen and in again, a still logo over the
// video's panel, logos overlapping.
TEST(FrameLoop, EveryFrameEqualsTheWholeFrame) {
    ShowRun s;
    s.AddStartup(SolidJpeg(100, 80, kGreen), 500);
    BackgroundCase tiled = Bg(kWhite, 29, 10, 700);  // block fill
    tiled.tiled = true;
    tiled.blockX = 24;
    tiled.blockY = 16;
    BackgroundCase full = Bg(kYellow, 9, 30, 500);  // dissolve over the whole screen
    full.fullScreen = true;
    full.r = 40;
    s.AddBackgrounds({Bg(kRed, 3, 20, 600), tiled, Bg(kBlue, 25, 15, 400), full, Bg(kGreen, 38, 20, 500)});
    LogoCase cycling;
    cycling.pictures = {{kRed, 1, 40, 300}, {kBlue, 9, 30, 300}, {kWhite, 33, 20, 300}};
    LogoCase sweeping;
    sweeping.effect = 5;
    sweeping.o1 = 100;
    sweeping.o2 = 60;
    sweeping.o3 = 9;
    sweeping.tick = 20;
    sweeping.o10 = true;
    sweeping.o12 = true;
    sweeping.masks = false;
    LogoCase still;  // over the video
    still.effect = 6;
    still.o1 = 90;
    still.o2 = 50;
    AddLogos(s.pkg, {cycling, sweeping, still});
    AddVideo(s, 20, 10, 60, 40);
    s.Show(200, 150);
    ASSERT_TRUE(s.Errors().empty()) << s.Errors()[0];
    EXPECT_TRUE(EveryFrameIsWhole(s, 7000, 7));
    EXPECT_LT(s.screen->PresentedPixels(), 200LL * 150 * s.screen->PresentCount() * 3 / 4);
}

// Without logos the background goes out as it is, only where it changed.
TEST(FrameLoop, WithoutLogosOnlyTheBackgroundsChanges) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed, 2, 20, 300), Bg(kGreen, 36, 20, 300), Bg(kBlue, 30, 10, 300)});
    s.Show(160, 120, 256);  // a palette display: the same frames
    EXPECT_TRUE(EveryFrameIsWhole(s, 5000, 11));
}

}  // namespace
}  // namespace saver::test
