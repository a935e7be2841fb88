#include "transitions/bgeffect.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "graphics/blit.h"
#include "resources/patterns.h"
#include "support/pictures.h"
#include "transitions/transition_run.h"

namespace saver {
namespace {

using test::Noise;
using test::PictureOver;
using test::RunToEnd;
using test::SamePixels;
using test::Solid;

constexpr int kImmediate = 1, kWipeRight = 2, kBoxOut = 16;

class BgEffectCore : public ::testing::Test {
protected:
    void SetUp() override {
        e.SetWidth(64);
        e.SetHeight(40);
        e.Base() = Noise(64, 40, 1);
        old = e.Base();
    }
    TBgEffect e;
    TBitmap old;
};

TEST_F(BgEffectCore, StartsWithDefaults) {
    TBgEffect d;
    EXPECT_EQ(d.EffectType(), 0);
    EXPECT_EQ(d.StepX(), 1);
    EXPECT_EQ(d.StepY(), 1);
    EXPECT_EQ(d.Width(), 0);
    EXPECT_EQ(d.Height(), 0);
    EXPECT_FALSE(d.Tiled() || d.Moved() || d.MovedHV() || d.FullScreen() || d.Running());
    EXPECT_TRUE(d.RestoreBase());
    EXPECT_EQ(d.BgColor(), 0u);
    EXPECT_TRUE(d.Base().Empty() && d.Output().Empty() && d.Source().Empty() && d.Picture().Empty());
}

TEST_F(BgEffectCore, WidthAndHeightSizeTheAreaBitmaps) {
    EXPECT_EQ(e.Base().Width(), 64);
    EXPECT_EQ(e.Output().Width(), 64);
    EXPECT_EQ(e.Composed().Width(), 64);
    EXPECT_EQ(e.Output().Height(), 40);
    EXPECT_EQ(e.Composed().Height(), 40);
}

TEST_F(BgEffectCore, FirstStepStartsFromBase) {
    e.Source() = Noise(20, 10, 2);
    e.SetEffectType(kBoxOut);  // accumulating; its first frame draws nothing
    EXPECT_TRUE(e.Step());
    EXPECT_TRUE(SamePixels(e.Output(), old));
    EXPECT_TRUE(e.Running());
    EXPECT_FALSE(e.RestoreBase());
}

TEST_F(BgEffectCore, ImmediateTakesOneStep) {
    e.Source() = Noise(20, 10, 2);
    e.SetPosX(50);
    e.SetPosY(-3);
    e.SetEffectType(kImmediate);
    EXPECT_FALSE(e.Step());
    EXPECT_TRUE(SamePixels(e.Output(), PictureOver(old, e.Source(), 50, -3)));
    EXPECT_TRUE(SamePixels(e.Base(), e.Output()));
    EXPECT_TRUE(e.RestoreBase());
    EXPECT_FALSE(e.Running());
    EXPECT_EQ(e.PictureWidth(), 20);
    EXPECT_EQ(e.PictureHeight(), 10);
}

TEST_F(BgEffectCore, DecodedFormatsAreConvertedWhenDrawn) {
    TBitmap rgb(3, 2, PixelFormat::pf24bit);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::copy(bytes, bytes + 9, rgb.Row(0));
    std::copy(bytes, bytes + 9, rgb.Row(1));
    TBitmap indexed(3, 2, PixelFormat::pf8bit);
    indexed.Palette()[7] = 0x00ABCDEF;
    indexed.Row(1)[2] = 7;
    for (const TBitmap* src : {&rgb, &indexed}) {
        e.Source() = *src;
        e.SetEffectType(kImmediate);
        e.Step();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(e.Output().PixelAt(x, y), src->PixelAt(x, y));
    }
    EXPECT_EQ(rgb.PixelAt(1, 0), 0x00060504u);
    EXPECT_EQ(indexed.PixelAt(2, 1), 0x00ABCDEFu);
}

TEST_F(BgEffectCore, TypeOutsideTheTableNeverFinishes) {
    e.Source() = Noise(20, 10, 2);
    for (int type : {0, 40, -1, 1000}) {
        e.SetEffectType(type);
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(e.Step()) << type;
        EXPECT_TRUE(SamePixels(e.Output(), old)) << type;
        EXPECT_TRUE(e.RestoreBase());
    }
}

TEST_F(BgEffectCore, FinishedTransitionResetsAndNextOnePreparesAnew) {
    e.Source() = Noise(30, 20, 2);
    e.SetStepX(4);
    e.SetEffectType(kWipeRight);
    EXPECT_EQ(RunToEnd(e), 9);  // cx = 0, 4, ..., 32
    EXPECT_EQ(e.CountX(), 0);
    EXPECT_EQ(e.CountY(), 0);
    EXPECT_TRUE(SamePixels(e.Base(), e.Output()));
    const TBitmap first = e.Output();
    e.Source() = Noise(8, 8, 3);
    e.SetPosX(10);
    e.SetPosY(12);
    e.SetEffectType(kImmediate);
    EXPECT_EQ(RunToEnd(e), 1);
    EXPECT_EQ(e.PictureWidth(), 8);
    EXPECT_TRUE(SamePixels(e.Output(), PictureOver(first, e.Source(), 10, 12)));
}

TEST_F(BgEffectCore, FullScreenComposesTheWholeArea) {
    e.Source() = Noise(20, 10, 2);
    e.SetPosX(7);
    e.SetPosY(30);
    e.SetFullScreen(true);
    e.SetBgColor(0x00112233);
    e.SetStepX(4);
    e.SetEffectType(kWipeRight);
    EXPECT_TRUE(e.Step());
    EXPECT_EQ(e.PosX(), 0);
    EXPECT_EQ(e.PosY(), 0);
    EXPECT_EQ(e.PictureWidth(), 64);
    EXPECT_EQ(e.PictureHeight(), 40);
    EXPECT_EQ(RunToEnd(e), 16);  // 17 frames of a 64-pixel wipe, one already run
    EXPECT_TRUE(SamePixels(e.Output(), PictureOver(Solid(64, 40, 0x00112233), e.Source(), 7, 30)));
}

TEST_F(BgEffectCore, FullScreenOfAnEmptyPictureShowsTheBackgroundColour) {
    e.SetFullScreen(true);
    e.SetBgColor(0x000000FF);
    e.SetEffectType(kImmediate);
    EXPECT_FALSE(e.Step());
    EXPECT_TRUE(SamePixels(e.Output(), Solid(64, 40, 0x000000FF)));
}

// Lays tiles the slow way: the positions listed, in order.
TBitmap Tiles(int w, int h, const TBitmap& tile, const std::vector<std::pair<int, int>>& at) {
    TBitmap out(w, h);
    for (auto [x, y] : at) out = PictureOver(out, tile, x, y);
    return out;
}

TEST(BgEffectTiling, StaggeredRowsOnTheExampleArea) {
    TBgEffect e;
    e.SetWidth(250);
    e.SetHeight(120);
    e.Source() = Noise(100, 50, 4);
    e.SetTiled(true);
    e.SetMoved(true);
    e.SetMovedHV(true);
    e.SetPosX(30);
    e.SetEffectType(kImmediate);
    e.Step();
    EXPECT_EQ(e.PosX(), 0);
    EXPECT_EQ(e.PosY(), 0);
    EXPECT_EQ(e.PictureWidth(), 250);
    EXPECT_EQ(e.PictureHeight(), 120);
    // Rows at y = 0, 50 and 100; the second shifted left by 50.
    const TBitmap expected = Tiles(
        250, 120, e.Source(),
        {{-20, 0}, {80, 0}, {180, 0}, {-70, 50}, {30, 50}, {130, 50}, {230, 50}, {-20, 100}, {80, 100}, {180, 100}});
    EXPECT_TRUE(SamePixels(e.Picture(), expected));
    EXPECT_TRUE(SamePixels(e.Output(), expected));
}

TEST(BgEffectTiling, StaggeredColumns) {
    TBgEffect e;
    e.SetWidth(250);
    e.SetHeight(120);
    e.Source() = Noise(100, 50, 4);
    e.SetTiled(true);
    e.SetMoved(true);
    e.SetFullScreen(true);  // no effect when tiled
    e.SetEffectType(kImmediate);
    e.Step();
    // y0 = 25 reduced to -25; rows while y - 25 < 120; every second column up by 25.
    std::vector<std::pair<int, int>> at;
    for (int y = -25; y - 25 < 120; y += 50) {
        at.push_back({0, y});
        at.push_back({100, y - 25});
        at.push_back({200, y});
    }
    EXPECT_TRUE(SamePixels(e.Output(), Tiles(250, 120, e.Source(), at)));
}

TEST(BgEffectTiling, FarPositionsLayTheSameTilesAsNearOnes) {
    // Both start phases are even numbers of tiles apart, so the staggering matches.
    TBitmap results[2];
    const int positions[2][2] = {{-1000000007, 1999999983}, {-7, -17}};
    for (int i = 0; i < 2; ++i) {
        TBgEffect e;
        e.SetWidth(90);
        e.SetHeight(70);
        e.Source() = Noise(20, 10, 5);
        e.SetTiled(true);
        e.SetMoved(true);
        e.SetPosX(positions[i][0]);
        e.SetPosY(positions[i][1]);
        e.SetEffectType(kImmediate);
        e.Step();
        results[i] = e.Output();
    }
    EXPECT_TRUE(SamePixels(results[0], results[1]));
}

TEST(BgEffectTiling, EmptySourceShowsThePlainBackgroundColour) {
    TBgEffect e;
    e.SetWidth(30);
    e.SetHeight(20);
    e.Base() = Noise(30, 20, 6);
    e.SetTiled(true);
    e.SetBgColor(0x00445566);
    e.SetStepX(4);
    e.SetPosX(5);
    e.SetPosY(-3);
    e.SetEffectType(kWipeRight);
    EXPECT_TRUE(e.Step());
    EXPECT_EQ(e.PosX(), 0);
    EXPECT_EQ(e.PosY(), 0);
    EXPECT_EQ(RunToEnd(e), 8);  // 30 pixels by 4: nine frames
    EXPECT_TRUE(SamePixels(e.Output(), Solid(30, 20, 0x00445566)));
}

TEST(BgEffectBrushes, ComeFromThePatternResources) {
    TBgEffect e;
    const int black[8] = {4, 8, 16, 32, 40, 48, 56, 60};
    char name[] = "BRUSH0";
    for (int i = 0; i < 8; ++i) {
        name[5] = static_cast<char>('0' + i);
        const uint8_t* rows = FindPatternResource(name);
        ASSERT_NE(rows, nullptr) << name;
        int count = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool set = rows[y] & (0x80 >> x);
                const Pixel p = e.Brushes(i).Pixels[y][x];
                EXPECT_EQ(p, set ? 0u : kColorBits) << name;
                EXPECT_EQ(e.InverseBrushes(i).Pixels[y][x], p ^ kColorBits) << name;
                count += set;
                if (i > 0 && e.Brushes(i - 1).Pixels[y][x] == 0) {
                    EXPECT_EQ(p, 0u) << name << " keeps the one before";
                }
            }
        EXPECT_EQ(count, black[i]) << name;
    }
    EXPECT_EQ(FindPatternResource("BRUSH8"), nullptr);
}

}  // namespace
}  // namespace saver
