// The logos' part of a frame: masks, opaque frames, order and clipping.
#include "logo/logo_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/blit.h"
#include "ports/headless/headless_loop.h"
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

// Clipped to a rectangle, the logos draw inside it what they draw whole, and nothing
// outside.
TEST_F(LogoDrawTest, ClippedDrawingChangesOnlyTheClip) {
    for (bool masks : {false, true}) {
        LogoTable table;
        table.Entries[0] = Logo(masks, 0x0000FF);
        table.Entries[1] = Logo(masks, 0x00FF00);
        for (int n : {0, 1}) table.Entries[n]->Start();
        table.Entries[0]->X = -12;
        table.Entries[0]->Y = 50;
        table.Entries[1]->X = 2;
        table.Entries[1]->Y = 45;
        table.NumberOfLogos = 2;
        TBitmap whole = background;
        DrawLogos(table, whole);
        for (const TRect clip : {Rect(0, 0, 80, 60), Rect(5, 52, 20, 60), Rect(-10, 40, 3, 70), Rect(30, 0, 31, 60)}) {
            TBitmap frame = background;
            DrawLogos(table, frame, clip);
            TBitmap expected = background;
            BitBlt(expected, clip.Left, clip.Top, clip.Width(), clip.Height(), &whole, clip.Left, clip.Top,
                   RasterOp::SrcCopy);
            EXPECT_TRUE(SamePixels(frame, expected)) << (masks ? "masks " : "opaque ") << testing::PrintToString(clip);
        }
    }
}

// What the logos changed since the last frame, on an 800 x 600 screen: a moving logo its old
// and new place (clipped where it crosses the edge), a still one nothing, a step of
// its picture's transition the part that the step drew, a logo that goes its place.
TEST_F(LogoDrawTest, AreasOfWhatTheLogosChanged) {
    LogoTable table;
    table.Entries[0] = Logo(false);
    table.Entries[1] = Logo(true);
    table.Entries[1]->ImageCount = 2;
    table.Entries[1]->TransitionType[1] = 2;  // a wipe, two columns a step after an empty first
    table.Entries[1]->TransitionSpeed[1] = 10;
    table.Entries[1]->DisplayTime[0] = 100;
    table.Entries[1]->LogoWidth[1] = 20;
    table.Entries[1]->LogoHeight[1] = 10;
    table.Entries[1]->PrepareImage(Solid(20, 10, 0x00FF00), 1);
    for (int n : {0, 1}) table.Entries[n]->Start();
    TLogo& first = *table.Entries[0];
    TLogo& second = *table.Entries[1];
    first.X = 10;
    first.Y = 5;
    second.X = 600;
    second.Y = 500;
    table.NumberOfLogos = 2;
    DrawnLogoAreas logos;
    const auto collect = [&] {
        ChangedAreas areas;
        areas.SetBounds(Rect(0, 0, 800, 600));
        logos.Collect(table, areas);
        return std::vector<TRect>(areas.Areas(), areas.Areas() + areas.Count());
    };
    EXPECT_EQ(collect(), (std::vector<TRect>{Rect(10, 5, 50, 25), Rect(600, 500, 640, 520)})) << "first drawn";
    EXPECT_EQ(collect(), std::vector<TRect>{}) << "still";

    first.X = 12;
    first.Y = 6;
    EXPECT_EQ(collect(), std::vector<TRect>{Rect(10, 5, 52, 26)}) << "moved by (2, 1): one area";
    first.X = 780;
    first.Y = 590;
    EXPECT_EQ(collect(), (std::vector<TRect>{Rect(12, 6, 52, 26), Rect(780, 590, 800, 600)})) << "across the corner";

    // The second picture's transition: its first steps draw the left columns only.
    loop.AdvanceBy(100);
    ASSERT_TRUE(second.TransitionTimer->Enabled());
    loop.AdvanceBy(30);
    // Where the test put them, whatever the motion timers did meanwhile.
    first.X = 780;
    first.Y = 590;
    second.X = 600;
    second.Y = 500;
    const std::vector<TRect> step = collect();
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].Left, 600);
    EXPECT_EQ(step[0].Top, 500);
    EXPECT_LT(step[0].Right, 640) << "only the columns that the steps drew";
    EXPECT_EQ(step[0].Bottom, 520);

    table.NumberOfLogos = 1;
    EXPECT_EQ(collect(), std::vector<TRect>{Rect(600, 500, 640, 520)}) << "gone from the count";
}

}  // namespace
}  // namespace saver
