// Every moving and masked transition, run to its end on a screen-sized area, leaves the
// new picture in its rectangle and the old pixels elsewhere; the pushes, the full-area
// and the tiled modes leave the composed area.
#include <gtest/gtest.h>

#include <string>

#include "support/pictures.h"
#include "transitions/bgeffect.h"
#include "transitions/effect_routines.h"

namespace saver {
namespace {

using test::Noise;
using test::PictureOver;
using test::SamePixels;
using test::Solid;

enum class TMode { Placed, FullScreen, Tiled };

struct Case {
    int Type;
    TMode Mode;
};

std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
    const char* modes[] = {"Placed", "FullScreen", "Tiled"};
    return std::string(FindEffect(info.param.Type)->Name) + modes[static_cast<int>(info.param.Mode)];
}

class FinalPicture : public ::testing::TestWithParam<Case> {};

TEST_P(FinalPicture, RunToTheEnd) {
    const Case c = GetParam();
    constexpr int kW = 800, kH = 600, kX = 100, kY = 60;
    constexpr uint32_t kBg = 0x00336699;
    TBgEffect e;
    e.SetWidth(kW);
    e.SetHeight(kH);
    e.Base() = Noise(kW, kH, 5);
    const TBitmap old = e.Base();
    // A picture whose travel is a multiple of the step, so that no last frame overshoots.
    e.Source() = Noise(400, 300, 6);
    e.SetPosX(kX);
    e.SetPosY(kY);
    e.SetStepX(4);
    e.SetStepY(4);
    e.SetBgColor(kBg);
    e.SetFullScreen(c.Mode == TMode::FullScreen);
    e.SetTiled(c.Mode == TMode::Tiled);
    e.SetMoved(true);
    e.SetEffectType(c.Type);
    int frames = 1;
    while (e.Step()) ASSERT_LT(++frames, 2000) << "does not end";

    const TBitmap composed = PictureOver(Solid(kW, kH, kBg), e.Source(), kX, kY);
    const bool pushes = c.Type >= 25 && c.Type <= 28;
    if (c.Mode == TMode::Tiled) {
        EXPECT_TRUE(SamePixels(e.Output(), e.Composed()));
    } else if (c.Mode == TMode::FullScreen || pushes) {
        EXPECT_TRUE(SamePixels(e.Output(), composed));
    } else {
        EXPECT_TRUE(SamePixels(e.Output(), PictureOver(old, e.Source(), kX, kY)));
    }
    EXPECT_TRUE(SamePixels(e.Base(), e.Output()));
    EXPECT_EQ(e.CountX(), 0);
    EXPECT_EQ(e.CountY(), 0);
    EXPECT_FALSE(e.Running());
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int type : {10, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 33, 34, 35, 36, 37, 38, 39})
        for (TMode mode : {TMode::Placed, TMode::FullScreen, TMode::Tiled}) cases.push_back(Case{type, mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MovingAndMasked, FinalPicture, ::testing::ValuesIn(Cases()), NameOf);

}  // namespace
}  // namespace saver
