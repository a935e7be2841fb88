// The logos' part of a frame: masks, opaque frames, order and clipping.
#include "logo/logo_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_loop.h"
#include "support/pictures.h"

namespace saver {
namespace {

using test::Noise;
using test::PictureOver;
using test::SamePixels;
using test::Solid;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPicture = 0x3070B0;

class LogoDrawTest : public ::testing::Test {
protected:
    // A started logo with a 40 x 20 frame, its one picture of 20 x 10 in one colour
    // in the middle, standing still.
    std::unique_ptr<TLogo> Logo(bool masks, uint32_t color = kPicture) {
        auto logo = std::make_unique<TLogo>(loop);
        logo->AreaWidth = 80;
        logo->AreaHeight = 60;
        logo->BigWidth = 40;
        logo->BigHeight = 20;
        logo->LogoMaskEnabled = masks;
        logo->ImageCount = 1;
        logo->TransitionType[0] = 1;
        logo->DisplayTime[0] = 1000;
        logo->LogoWidth[0] = 20;
        logo->LogoHeight[0] = 10;
        logo->PrepareImage(Solid(20, 10, color), 0);
        return logo;
    }

    // The background with the part of r inside it set to a colour ('=') or ORed
    // with it ('|').
    static TBitmap With(const TBitmap& bg, const TRect& rect, uint32_t color, char mode) {
        TBitmap out = bg;
        const TRect r = Intersect(rect, Rect(0, 0, bg.Width(), bg.Height()));
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                Pixel& p = out.Row32(y)[x];
                p = mode == '=' ? PixelOf(color) : mode == '|' ? (p | PixelOf(color)) : p;
            }
        return out;
    }

    HeadlessLoop loop;  // outlives the logos
    const TBitmap background = Noise(80, 60, 7);
};

// The mask picture's left half is black (the picture shows) and its right half white
// (the background shows, with the picture ORed in where it is not black itself).
TEST_F(LogoDrawTest, MaskShowsTheBackgroundWhereWhiteAndThePictureWhereBlack) {
    auto logo = Logo(true);
    logo->MaskEnabled[0] = true;
    logo->PrepareMask(PictureOver(Solid(20, 10, kWhite), Solid(10, 10, 0), 0, 0), 0);
    logo->Start();
    logo->X = 12;
    logo->Y = 9;
    TBitmap frame = background;
    DrawLogo(*logo, frame);
    // The picture rectangle is at (22, 14) on the screen.
    TBitmap expected = With(background, Rect(22, 14, 32, 24), kPicture, '=');
    expected = With(expected, Rect(32, 14, 42, 24), kPicture, '|');
    EXPECT_TRUE(SamePixels(frame, expected));

    // A picture that is black where its mask is white leaves the background alone.
    auto clean = Logo(true);
    clean->PrepareImage(PictureOver(Solid(20, 10, 0), Solid(10, 10, kPicture), 0, 0), 0);
    clean->MaskEnabled[0] = true;
    clean->PrepareMask(PictureOver(Solid(20, 10, kWhite), Solid(10, 10, 0), 0, 0), 0);
    clean->Start();
    clean->X = 12;
    clean->Y = 9;
    frame = background;
    DrawLogo(*clean, frame);
    EXPECT_TRUE(SamePixels(frame, With(background, Rect(22, 14, 32, 24), kPicture, '=')));
}

TEST_F(LogoDrawTest, WithoutAMaskPictureTheRectangleIsOpaqueAndTheMarginTransparent) {
    auto logo = Logo(true);
    logo->Start();
    logo->X = 5;
    logo->Y = 30;
    TBitmap frame = background;
    DrawLogo(*logo, frame);
    EXPECT_TRUE(SamePixels(frame, With(background, Rect(15, 35, 35, 45), kPicture, '=')));
}

TEST_F(LogoDrawTest, WithoutMasksTheWholeFrameIsOpaqueWithBlackMargins) {
    auto logo = Logo(false);
    logo->MaskEnabled[0] = true;  // no mask is loaded or used
    logo->Start();
    logo->X = 5;
    logo->Y = 30;
    TBitmap frame = background;
    DrawLogo(*logo, frame);
    TBitmap expected = With(background, Rect(5, 30, 45, 50), 0, '=');
    expected = With(expected, Rect(15, 35, 35, 45), kPicture, '=');
    EXPECT_TRUE(SamePixels(frame, expected));
}

// Overlapping logos: the higher table index is on top, whichever colour it has;
// entries beyond NumberOfLogos and empty entries draw nothing.
TEST_F(LogoDrawTest, HigherTableIndexIsOnTop) {
    for (bool masks : {false, true}) {
        for (bool swap : {false, true}) {
            SCOPED_TRACE(std::string(masks ? "masks" : "opaque") + (swap ? " swapped" : ""));
            const uint32_t first = swap ? 0x00FF00 : 0x0000FF, second = swap ? 0x0000FF : 0x00FF00;
            LogoTable table;
            table.Entries[0] = Logo(masks, first);
            table.Entries[2] = Logo(masks, second);
            table.Entries[3] = Logo(masks, 0xFFFFFF);
            for (int n : {0, 2, 3}) table.Entries[n]->Start();
            table.Entries[0]->X = 10;
            table.Entries[0]->Y = 10;
            table.Entries[2]->X = 20;
            table.Entries[2]->Y = 15;
            table.Entries[3]->X = 0;
            table.Entries[3]->Y = 0;
            table.NumberOfLogos = 3;
            TBitmap frame = background;
            DrawLogos(table, frame);
            // Pictures at (20, 15) and (30, 20): they overlap in (30, 20)-(40, 25).
            TBitmap expected = background;
            if (!masks) {
                expected = With(expected, Rect(10, 10, 50, 30), 0, '=');
                expected = With(expected, Rect(20, 15, 40, 25), first, '=');
                expected = With(expected, Rect(20, 15, 60, 35), 0, '=');
            } else {
                expected = With(expected, Rect(20, 15, 40, 25), first, '=');
            }
            expected = With(expected, Rect(30, 20, 50, 30), second, '=');
            EXPECT_TRUE(SamePixels(frame, expected));
        }
    }
}

// A level sweep along y = 45, partly below the bottom edge, runs the logo out of the
// screen on the right and in again from the left: every frame shows the part
// inside, and the logo goes on moving while it is out.
TEST_F(LogoDrawTest, LogosOutsideTheScreenAreClippedAndKeepMoving) {
    for (bool masks : {false, true}) {
        SCOPED_TRACE(masks ? "masks" : "opaque");
        auto logo = Logo(masks);
        logo->Effect = 5;
        logo->Option1 = 159;  // 80 x 159 / 281 = 45.3
        logo->Option2 = 145;  // 60 x 145 / 193 = 45.1
        logo->Option3 = 7;
        logo->Option8 = 20;
        logo->Option10 = true;  // forward
        logo->Option12 = true;  // horizontal
        logo->Start();
        TBitmap opaque = Solid(40, 20, 0);
        opaque = With(opaque, Rect(10, 5, 30, 15), kPicture, '=');
        bool partlyLeft = false, partlyRight = false, outside = false;
        int previous = logo->X + 1;
        for (int tick = 0; tick < 40; ++tick) {
            TBitmap frame = background;
            DrawLogo(*logo, frame);
            const TRect picture = Rect(logo->X + 10, logo->Y + 5, logo->X + 30, logo->Y + 15);
            const TBitmap expected =
                masks ? With(background, picture, kPicture, '=') : PictureOver(background, opaque, logo->X, logo->Y);
            ASSERT_TRUE(SamePixels(frame, expected)) << "x " << logo->X;
            ASSERT_NE(logo->X, previous);  // moves on every tick, also outside
            ASSERT_EQ(logo->Y, 45);
            previous = logo->X;
            partlyLeft |= logo->X < 0 && logo->X > -40;
            partlyRight |= logo->X > 40 && logo->X < 80;
            outside |= logo->X <= -40 || logo->X >= 80;
            loop.AdvanceBy(20);
        }
        EXPECT_TRUE(partlyLeft);
        EXPECT_TRUE(partlyRight);
        EXPECT_TRUE(outside);
    }
}

TEST_F(LogoDrawTest, ALogoNeverStartedDrawsNothing) {
    LogoTable table;
    table.Entries[0] = std::make_unique<TLogo>(loop);
    table.Entries[0]->LogoMaskEnabled = true;
    table.Entries[1] = std::make_unique<TLogo>(loop);
    table.NumberOfLogos = 2;
    TBitmap frame = background;
    DrawLogos(table, frame);
    EXPECT_TRUE(SamePixels(frame, background));
}

}  // namespace
}  // namespace saver
