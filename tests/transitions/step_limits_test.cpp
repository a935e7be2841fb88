// Transitions whose two axes take steps of very different sizes, as the component's
// properties allow: a large step on one axis while the other takes a step of 1.
#include <gtest/gtest.h>

#include <climits>

#include "support/pictures.h"
#include "transitions/bgeffect.h"

namespace saver {
namespace {

using test::Noise;
using test::SamePixels;

// The boxes (15, 16) end when both axes are through; the fast axis must not count
// past the range of int meanwhile. Found by the bgeffect fuzz target on a full-screen
// 255 x 254 area with steps of 1 and 805306670.
TEST(StepLimits, BoxesWithOneHugeStepRunToTheirEnd) {
    for (int type : {15, 16}) {
        for (const auto& [sx, sy] : {std::pair{1, 805306670}, std::pair{INT_MAX, 1}, std::pair{1, INT_MAX}}) {
            SCOPED_TRACE("type " + std::to_string(type) + ", steps " + std::to_string(sx) + " " + std::to_string(sy));
            TBgEffect e;
            e.SetWidth(255);
            e.SetHeight(254);
            e.Source() = Noise(190, 255, 7);
            e.SetFullScreen(true);
            e.SetPosX(-28);
            e.SetPosY(-268);
            e.SetStepX(sx);
            e.SetStepY(sy);
            e.SetEffectType(type);
            int frames = 0;
            while (e.Step() && frames < 1000) ++frames;
            // The slow axis crosses half of 255 or 254 pixels one at a time.
            EXPECT_GE(frames, 127);
            EXPECT_LT(frames, 140);
            EXPECT_FALSE(e.Running());
            EXPECT_EQ(e.CountX(), 0);
            EXPECT_EQ(e.CountY(), 0);
            EXPECT_TRUE(SamePixels(e.Output(), e.Picture()));
        }
    }
}

}  // namespace
}  // namespace saver
