// The logo's pictures: frames prepared from pictures and masks, the layers' set-up,
// and the picture cycle in virtual time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/blit.h"
#include "logo/logo.h"
#include "ports/headless/headless_loop.h"
#include "support/pictures.h"

namespace saver {
namespace {

using test::Noise;
using test::PictureOver;
using test::SamePixels;
using test::Solid;

constexpr uint32_t kWhite = 0xFFFFFF;

TLogo& Frame(TLogo& logo, int w, int h, bool masks) {
    logo.BigWidth = w;
    logo.BigHeight = h;
    logo.LogoMaskEnabled = masks;
    return logo;
}

TEST(LogoPictureRect, CentredWithEachHalfTruncated) {
    struct Case {
        int bigW, bigH, w, h;
        TRect expected;
    };
    const Case cases[] = {
        {100, 50, 60, 20, Rect(20, 15, 80, 35)}, {101, 51, 61, 21, Rect(20, 15, 81, 36)},  // 50 - 30, 25 - 10
        {100, 50, 100, 50, Rect(0, 0, 100, 50)}, {40, 20, 60, 30, Rect(-10, -5, 50, 25)},  // larger than the frame
        {40, 20, 0, 0, Rect(20, 10, 20, 10)},    {7, 5, 3, 1, Rect(2, 2, 5, 3)},
    };
    HeadlessLoop loop;
    for (const Case& c : cases) {
        TLogo logo(loop);
        Frame(logo, c.bigW, c.bigH, false);
        logo.LogoWidth[4] = c.w;
        logo.LogoHeight[4] = c.h;
        EXPECT_EQ(logo.PictureRect(4), c.expected) << c.bigW << "x" << c.bigH << " " << c.w << "x" << c.h;
    }
}

class SpriteTest : public ::testing::Test {
protected:
    HeadlessLoop loop;  // outlives the logos
};

TEST_F(SpriteTest, ImageFrameIsBlackAroundThePictureStretchedIntoItsRectangle) {
    TLogo logo(loop);
    Frame(logo, 40, 20, false);
    // Native size, doubled, and larger than the frame (clipped).
    const TBitmap native = Noise(20, 10, 1);
    logo.LogoWidth[0] = 20;
    logo.LogoHeight[0] = 10;
    logo.PrepareImage(native, 0);
    ASSERT_TRUE(logo.Images[0]);
    EXPECT_TRUE(SamePixels(*logo.Images[0], PictureOver(Solid(40, 20, 0), native, 10, 5)));
    EXPECT_FALSE(logo.Masks[0]);

    const TBitmap small = Noise(5, 3, 2);
    logo.LogoWidth[1] = 10;
    logo.LogoHeight[1] = 6;
    logo.PrepareImage(small, 1);
    TBitmap doubled(10, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) doubled.Row32(y)[x] = small.PixelAt(x / 2, y / 2);
    EXPECT_TRUE(SamePixels(*logo.Images[1], PictureOver(Solid(40, 20, 0), doubled, 15, 7)));

    const TBitmap large = Noise(60, 30, 3);
    logo.LogoWidth[2] = 60;
    logo.LogoHeight[2] = 30;
    logo.PrepareImage(large, 2);
    EXPECT_TRUE(SamePixels(*logo.Images[2], PictureOver(Solid(40, 20, 0), large, -10, -5)));

    // Decoded pictures come in 8 or 24 bits; the frame is the same.
    TBitmap grey(20, 10, PixelFormat::pf8bit);
    for (int i = 0; i < 256; ++i) grey.Palette()[i] = PixelOf(0x010101u * i);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) grey.Row(y)[x] = static_cast<uint8_t>(x * 12 + y);
    logo.LogoWidth[3] = 20;
    logo.LogoHeight[3] = 10;
    logo.PrepareImage(grey, 3);
    TBitmap grey32;
    AssignAs32(grey32, grey);
    EXPECT_TRUE(SamePixels(*logo.Images[3], PictureOver(Solid(40, 20, 0), grey32, 10, 5)));
}

TEST_F(SpriteTest, MaskFrameIsTheOpaqueRectangleUntilAMaskPictureReplacesIt) {
    TLogo logo(loop);
    Frame(logo, 40, 20, true);
    for (int i = 0; i < 3; ++i) {
        logo.LogoWidth[i] = 20;
        logo.LogoHeight[i] = 10;
        logo.PrepareImage(Solid(20, 10, 0x00FF00), i);
    }
    const TBitmap rectangle = PictureOver(Solid(40, 20, kWhite), Solid(20, 10, 0), 10, 5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SamePixels(*logo.Masks[i], rectangle)) << i;

    // A mask picture, stretched into the rectangle; outside it the frame stays white.
    const TBitmap mask = Noise(10, 5, 4);
    TBitmap doubled(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) doubled.Row32(y)[x] = mask.PixelAt(x / 2, y / 2);
    logo.MaskEnabled[0] = true;
    logo.PrepareMask(mask, 0);
    EXPECT_TRUE(SamePixels(*logo.Masks[0], PictureOver(Solid(40, 20, kWhite), doubled, 10, 5)));
    // Only for pictures that have a mask.
    logo.PrepareMask(mask, 1);
    EXPECT_TRUE(SamePixels(*logo.Masks[1], rectangle));
    // The image frames are untouched.
    EXPECT_TRUE(SamePixels(*logo.Images[0], PictureOver(Solid(40, 20, 0), Solid(20, 10, 0x00FF00), 10, 5)));

    // Masks off: no mask frames at all, and a mask picture changes nothing.
    TLogo plain(loop);
    Frame(plain, 40, 20, false);
    plain.LogoWidth[0] = 20;
    plain.LogoHeight[0] = 10;
    plain.MaskEnabled[0] = true;
    plain.PrepareImage(Solid(20, 10, 0x00FF00), 0);
    plain.PrepareMask(mask, 0);
    EXPECT_FALSE(plain.Masks[0]);
}

// Both layers get the same transition; the block fills take a tenth of the frame's
// width as their block in both directions.
TEST_F(SpriteTest, SetupTransitionLoadsBothLayersAlike) {
    struct Case {
        int type;
        int bigW;
        int step;
    };
    const Case cases[] = {{29, 45, 4}, {30, 120, 12}, {31, 100, 10}, {32, 45, 4}, {29, 9, 1},
                          {28, 45, 2}, {33, 45, 2},   {1, 45, 2},    {40, 45, 2}, {0, 45, 2}};
    for (bool masks : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + (masks ? " masks" : ""));
            TLogo logo(loop);
            Frame(logo, c.bigW, 30, masks);
            logo.ImageCount = 2;
            logo.LogoWidth[1] = 8;
            logo.LogoHeight[1] = 8;
            logo.TransitionType[1] = c.type;
            logo.PrepareImage(Solid(8, 8, 0x3366CC), 1);
            for (TBgEffect* layer : {&logo.ImageLayer, &logo.MaskLayer}) {
                layer->SetPosX(5);
                layer->SetTiled(true);
                layer->SetMoved(true);
                layer->SetMovedHV(true);
                layer->SetFullScreen(true);
                layer->SetBgColor(0x123456);
            }
            logo.Current = 1;
            logo.SetupTransition();
            for (const TBgEffect* layer : {&logo.ImageLayer, &logo.MaskLayer}) {
                EXPECT_EQ(layer->EffectType(), c.type);
                EXPECT_EQ(layer->StepX(), c.step);
                EXPECT_EQ(layer->StepY(), c.step);
                EXPECT_EQ(layer->PosX(), 0);
                EXPECT_EQ(layer->PosY(), 0);
                EXPECT_FALSE(layer->Tiled() || layer->Moved() || layer->MovedHV() || layer->FullScreen());
                EXPECT_EQ(layer->BgColor(), 0u);
            }
            EXPECT_TRUE(SamePixels(logo.ImageLayer.Source(), *logo.Images[1]));
            if (masks) EXPECT_TRUE(SamePixels(logo.MaskLayer.Source(), *logo.Masks[1]));
            else EXPECT_TRUE(logo.MaskLayer.Source().Empty());
        }
    }
}

// The picture cycle of a started logo, sampled every millisecond.
class CycleTest : public SpriteTest {
protected:
    struct Picture {
        uint32_t color;
        int type;  // layer effect number
        int speed;
        int display;
    };

    // A logo of 20 x 10 whose pictures fill the frame in one colour each.
    std::unique_ptr<TLogo> Started(const std::vector<Picture>& pictures, bool masks = false) {
        auto logo = std::make_unique<TLogo>(loop);
        logo->AreaWidth = 640;
        logo->AreaHeight = 480;
        Frame(*logo, kW, kH, masks);
        logo->Effect = 6;
        logo->ImageCount = static_cast<int>(pictures.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            logo->TransitionType[i] = pictures[i].type;
            logo->TransitionSpeed[i] = pictures[i].speed;
            logo->DisplayTime[i] = pictures[i].display;
            logo->LogoWidth[i] = kW;
            logo->LogoHeight[i] = kH;
            logo->PrepareImage(Solid(kW, kH, pictures[i].color), static_cast<int>(i));
        }
        logo->Start();
        return logo;
    }

    // The colour that fills the image layer, or -1 while it shows a mix.
    static long long Shown(const TLogo& logo) {
        const TBitmap& out = logo.ImageLayer.Output();
        const Pixel first = out.PixelAt(0, 0);
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x)
                if (out.PixelAt(x, y) != first) return -1;
        return ColorOf(first);
    }

    // The moments at which what the logo shows changes, from now until `until`.
    std::vector<std::pair<Millis, long long>> Changes(const TLogo& logo, Millis until) {
        std::vector<std::pair<Millis, long long>> changes{{loop.Now(), Shown(logo)}};
        while (loop.Now() < until) {
            loop.AdvanceBy(1);
            const long long shown = Shown(logo);
            if (shown != changes.back().second) changes.emplace_back(loop.Now(), shown);
        }
        return changes;
    }

    static constexpr int kW = 20;
    static constexpr int kH = 10;
    static constexpr uint32_t kA = 0x0000FF, kB = 0x00FF00, kC = 0xFF0000;
};

// 0 at once, then 1, 2, 0, 1, each by its own transition at its own speed and held
// for its own time. A wipe down of 10 rows in steps of 2 takes 6 frames, a wipe right
// of 20 columns 11; the first frame of each uncovers nothing.
TEST_F(CycleTest, PicturesCycleWithTheirOwnTransitionsSpeedsAndDisplayTimes) {
    auto logo = Started({{kA, 2, 10, 100}, {kB, 4, 7, 50}, {kC, 1, 30, 80}});
    EXPECT_EQ(logo->Current, 1);
    std::vector<std::pair<Millis, long long>> expected = {
        {0, kA},   {114, -1}, {142, kB},  // display tick at 100, wipe down every 7 ms
        {222, kC},                        // display tick at 192, at once one tick of 30 later
        {322, -1}, {412, kA},             // display tick at 302, wipe right every 10 ms
        {526, -1}, {554, kB},             // display tick at 512
    };
    EXPECT_EQ(Changes(*logo, 560), expected);
}

TEST_F(CycleTest, EachTransitionIsThePicturesOwn) {
    auto logo = Started({{kA, 2, 10, 100}, {kB, 4, 7, 50}, {kC, 1, 30, 80}});
    loop.AdvanceTo(114);  // the wipe down's second frame: two rows
    EXPECT_EQ(logo->ImageLayer.EffectType(), 4);
    EXPECT_EQ(logo->TransitionTimer->Interval(), 7);
    EXPECT_EQ(logo->ImageLayer.Output().PixelAt(kW - 1, 1), PixelOf(kB));
    EXPECT_EQ(logo->ImageLayer.Output().PixelAt(0, 2), PixelOf(kA));
    EXPECT_TRUE(logo->TransitionTimer->Enabled());
    EXPECT_FALSE(logo->DisplayTimer->Enabled());
    loop.AdvanceTo(142);
    EXPECT_FALSE(logo->TransitionTimer->Enabled());
    EXPECT_TRUE(logo->DisplayTimer->Enabled());
    EXPECT_EQ(logo->DisplayTimer->Interval(), 50u);
    loop.AdvanceTo(322);  // the wipe right's second frame: two columns
    EXPECT_EQ(logo->ImageLayer.EffectType(), 2);
    EXPECT_EQ(logo->TransitionTimer->Interval(), 10);
    EXPECT_EQ(logo->ImageLayer.Output().PixelAt(1, kH - 1), PixelOf(kA));
    EXPECT_EQ(logo->ImageLayer.Output().PixelAt(2, 0), PixelOf(kC));
    EXPECT_EQ(logo->Current, 1);
}

// Package transition 0 (layer effect 1): the picture comes one transition tick after
// the display time.
TEST_F(CycleTest, ImmediateTransitionShowsOneTransitionTickAfterTheDisplayTime) {
    struct Case {
        int display, speed;
    };
    for (const Case& c : {Case{100, 1}, Case{100, 40}, Case{250, 65536 + 40}, Case{10, 3}}) {
        SCOPED_TRACE(std::to_string(c.display) + " " + std::to_string(c.speed));
        HeadlessLoop own;
        TLogo logo(own);
        Frame(logo, kW, kH, false);
        logo.ImageCount = 2;
        for (int i = 0; i < 2; ++i) {
            logo.TransitionType[i] = 1;
            logo.TransitionSpeed[i] = c.speed;
            logo.DisplayTime[i] = c.display;
            logo.LogoWidth[i] = kW;
            logo.LogoHeight[i] = kH;
        }
        logo.PrepareImage(Solid(kW, kH, kA), 0);
        logo.PrepareImage(Solid(kW, kH, kB), 1);
        logo.Start();
        const Millis due = c.display + (c.speed & 0xFFFF);
        own.AdvanceTo(due - 1);
        EXPECT_EQ(Shown(logo), kA);
        own.AdvanceTo(due);
        EXPECT_EQ(Shown(logo), kB);
        own.AdvanceTo(2 * due);
        EXPECT_EQ(Shown(logo), kA);
    }
}

// A transition speed of 0 (or a multiple of 65536) never ticks, a display time of 0
// never ends, a layer effect outside 1 to 39 never finishes: the cycle stops there.
TEST_F(CycleTest, CycleStopsWhereATimerNeverFiresOrATransitionNeverEnds) {
    struct Case {
        const char* name;
        std::vector<Picture> pictures;
        long long shown;  // for good
        bool transition;  // stuck in the transition state
        int type;         // the layers' effect
    };
    const Case cases[] = {
        {"speed 0", {{kA, 1, 10, 100}, {kB, 2, 0, 100}}, kA, true, 2},
        {"speed 65536", {{kA, 1, 10, 100}, {kB, 2, 65536, 100}}, kA, true, 2},
        {"display 0", {{kA, 1, 10, 0}, {kB, 1, 10, 100}}, kA, false, 1},
        {"later display 0", {{kA, 1, 10, 100}, {kB, 1, 10, 0}, {kC, 1, 10, 100}}, kB, false, 1},
        {"effect 40", {{kA, 1, 10, 100}, {kB, 40, 10, 100}}, kA, true, 40},
        {"effect 0", {{kA, 1, 10, 100}, {kB, 0, 10, 100}}, kA, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto logo = Started(c.pictures);
        loop.AdvanceBy(5000);
        const int current = logo->Current;
        EXPECT_EQ(Shown(*logo), c.shown);
        EXPECT_EQ(logo->TransitionTimer->Enabled(), c.transition);
        EXPECT_EQ(logo->DisplayTimer->Enabled(), !c.transition);
        EXPECT_EQ(logo->ImageLayer.EffectType(), c.type);
        loop.AdvanceBy(20000);
        EXPECT_EQ(Shown(*logo), c.shown);
        EXPECT_EQ(logo->Current, current);
        logo.reset();
    }
}

// One picture: every display time ends in that picture's own transition onto itself.
TEST_F(CycleTest, OnePictureRepeatsItsTransitionOntoItself) {
    auto logo = Started({{kA, 2, 5, 100}});
    EXPECT_EQ(logo->Current, 0);
    std::vector<std::pair<Millis, bool>> runs{{0, false}};
    while (loop.Now() < 500) {
        loop.AdvanceBy(1);
        const bool running = logo->TransitionTimer->Enabled();
        if (running != runs.back().second) runs.emplace_back(loop.Now(), running);
        EXPECT_EQ(Shown(*logo), kA);
        EXPECT_EQ(logo->Current, 0);
    }
    // Display ticks at 100, 255 and 410; 11 frames of the wipe, 5 ms apart.
    const std::vector<std::pair<Millis, bool>> expected = {{0, false},   {100, true}, {155, false}, {255, true},
                                                           {310, false}, {410, true}, {465, false}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(logo->ImageLayer.EffectType(), 2);
}

// With masks the mask layer runs the same transition step for step, from the
// picture's own mask.
TEST_F(CycleTest, MaskLayerStepsInLockStepWithTheImageLayer) {
    auto logo = Started({{kA, 1, 10, 100}, {kB, 2, 10, 100}}, true);
    // Picture 1's mask: a left half opaque.
    logo->MaskEnabled[1] = true;
    logo->PrepareMask(PictureOver(Solid(kW, kH, kWhite), Solid(kW / 2, kH, 0), 0, 0), 1);
    EXPECT_TRUE(SamePixels(logo->MaskLayer.Output(), *logo->Masks[0]));
    for (Millis t = 101; t <= 230; ++t) {
        loop.AdvanceTo(t);
        ASSERT_EQ(logo->MaskLayer.EffectType(), logo->ImageLayer.EffectType()) << t;
        ASSERT_EQ(logo->MaskLayer.CountX(), logo->ImageLayer.CountX()) << t;
        ASSERT_EQ(logo->MaskLayer.Running(), logo->ImageLayer.Running()) << t;
        // The mask's uncovered columns are those of the image.
        const TBitmap& image = logo->ImageLayer.Output();
        const TBitmap& mask = logo->MaskLayer.Output();
        for (int x = 0; x < kW; ++x) {
            const bool uncovered = image.PixelAt(x, 0) == PixelOf(kB);
            const TBitmap& from = uncovered ? *logo->Masks[1] : *logo->Masks[0];
            ASSERT_EQ(mask.PixelAt(x, 0), from.PixelAt(x, 0)) << t << " " << x;
        }
    }
    EXPECT_TRUE(SamePixels(logo->MaskLayer.Output(), *logo->Masks[1]));
    EXPECT_TRUE(SamePixels(logo->ImageLayer.Output(), *logo->Images[1]));
}

}  // namespace
}  // namespace saver
