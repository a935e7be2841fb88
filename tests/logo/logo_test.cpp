#include "logo/logo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ports/headless/headless_loop.h"
#include "support/pictures.h"

namespace saver {
namespace {

using test::Solid;

class LogoTest : public ::testing::Test {
protected:
    // A logo of one picture filling its w x h frame, held for a long time, on an
    // area of 640 x 480, ready to start.
    std::unique_ptr<TLogo> Logo(int effect, int w = 100, int h = 50) {
        auto logo = std::make_unique<TLogo>(loop);
        logo->AreaWidth = 640;
        logo->AreaHeight = 480;
        logo->BigWidth = w;
        logo->BigHeight = h;
        logo->Effect = effect;
        logo->Option8 = 100;
        logo->ImageCount = 1;
        logo->TransitionType[0] = 1;
        logo->TransitionSpeed[0] = 10;
        logo->DisplayTime[0] = 100000;
        logo->LogoWidth[0] = w;
        logo->LogoHeight[0] = h;
        logo->PrepareImage(Solid(w, h, 0x0000FF), 0);
        return logo;
    }

    HeadlessLoop loop;  // outlives the logos
};

TEST_F(LogoTest, ConstructionMakesDisabledTimersWithHandlersAndNothingElse) {
    TLogo logo(loop);
    EXPECT_EQ(logo.ImageCount, 0);
    EXPECT_EQ(logo.BigWidth, 0);
    EXPECT_EQ(logo.BigHeight, 0);
    EXPECT_EQ(logo.Option1 | logo.Option2 | logo.Option3 | logo.Option4 | logo.Option5 | logo.Option8, 0);
    EXPECT_EQ(logo.Effect, 0);
    EXPECT_EQ(logo.X, 0);
    EXPECT_EQ(logo.Y, 0);
    EXPECT_EQ(logo.Current, 0);
    EXPECT_FALSE(logo.Option10 || logo.Option11 || logo.Option12 || logo.LogoMaskEnabled);
    for (int i = 0; i < kMaxLogoPictures; ++i) {
        EXPECT_FALSE(logo.Images[i]);
        EXPECT_FALSE(logo.Masks[i]);
        EXPECT_FALSE(logo.MaskEnabled[i]);
    }
    EXPECT_EQ(logo.Motion.Effect, 0);
    EXPECT_EQ(logo.Motion.Bounce.DX, 1);  // the motion's own defaults
    EXPECT_TRUE(logo.ImageLayer.Output().Empty());
    EXPECT_TRUE(logo.MaskLayer.Output().Empty());

    EXPECT_FALSE(logo.MotionTimer->Enabled());
    EXPECT_FALSE(logo.DisplayTimer->Enabled());
    EXPECT_FALSE(logo.TransitionTimer->Enabled());
    EXPECT_TRUE(logo.MotionTimer->OnTimer());
    EXPECT_TRUE(logo.DisplayTimer->OnTimer());
    EXPECT_TRUE(logo.TransitionTimer->OnTimer());

    // The handlers are the logo's: a motion tick steps the motion and publishes it.
    logo.Motion.SetEffect(1);
    logo.MotionTimer->OnTimer()(*logo.MotionTimer);
    EXPECT_EQ(logo.X, 1);
    EXPECT_EQ(logo.Y, 1);
    // Nothing ticks on its own.
    loop.AdvanceBy(100000);
    EXPECT_EQ(logo.X, 1);
}

// Positions count in 1/281 of the width and 1/193 of the height, rounded to single
// precision before the truncation: 1920 x (1/281) x 281 is 1919.99... in double.
TEST_F(LogoTest, StartScalesThePositionValuesThroughSinglePrecision) {
    struct Case {
        float areaW, areaH;
        int option1, option2;
        int sx, sy;
    };
    const Case cases[] = {
        {1920, 1080, 100, 50, 683, 279},     // 683.27, 279.79
        {1920, 1080, 281, 193, 1920, 1080},  // exact only through the float
        {640, 480, 281, 193, 640, 480},
        {1920, 1080, -100, -50, -683, -279},  // toward zero
        {640, 480, 0, 0, 0, 0},
        {1024, 768, 2147483647, 1, 2147483647, 3},  // beyond int: saturates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option1);
        auto logo = Logo(2);
        logo->AreaWidth = c.areaW;
        logo->AreaHeight = c.areaH;
        logo->Option1 = c.option1;
        logo->Option2 = c.option2;
        logo->Start();
        EXPECT_EQ(logo->Motion.Orbit.RadiusX, c.sx);
        EXPECT_EQ(logo->Motion.Orbit.RadiusY, c.sy);
        EXPECT_EQ(logo->Motion.Figure.AmplitudeX, c.sx);
        EXPECT_EQ(logo->Motion.Orbit.AreaWidth, static_cast<int>(c.areaW));
        EXPECT_EQ(logo->Motion.Orbit.ObjectWidth, 100);
        EXPECT_EQ(logo->Motion.Orbit.ObjectHeight, 50);
    }
}

TEST_F(LogoTest, StartGivesTheFigureAndTheDropTheirSpeedsInTenths) {
    struct Case {
        int effect;
        float a, b, c;  // what the motion receives
    };
    const Case cases[] = {
        {1, 15, 25, 7},      // steps unchanged
        {2, 15, 25, 7},      // angle step and turns unchanged
        {3, 15, 2.5f, 7},    // decay in tenths
        {4, 1.5f, 2.5f, 7},  // both frequencies in tenths
        {5, 15, 25, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        auto logo = Logo(c.effect);
        logo->Option3 = 15;
        logo->Option4 = 25;
        logo->Option5 = 7;
        logo->Start();
        TMotion expected;
        expected.SetSpeeds(c.a, c.b, c.c);
        const TMotion& m = logo->Motion;
        EXPECT_EQ(m.Effect, c.effect);
        EXPECT_EQ(m.Drop.Count, expected.Drop.Count);
        EXPECT_EQ(m.Drop.Decay, expected.Drop.Decay);
        EXPECT_EQ(m.Figure.FrequencyY, expected.Figure.FrequencyY);
        EXPECT_EQ(m.Figure.FrequencyX, expected.Figure.FrequencyX);
        EXPECT_EQ(m.Figure.StepSize, 7);
        EXPECT_EQ(m.Orbit.StepSize, expected.Orbit.StepSize);
        EXPECT_EQ(m.Orbit.Turns, expected.Orbit.Turns);
        EXPECT_EQ(m.Sweep.StepSize, expected.Sweep.StepSize);
        EXPECT_EQ(m.Bounce.DX, expected.Bounce.DX);
        EXPECT_EQ(m.Bounce.DY, expected.Bounce.DY);
    }
}

// The sweep line is laid out after the flags: a vertical line entered from the
// bottom edge, not the horizontal forward line of the defaults.
TEST_F(LogoTest, StartSetsTheFlagsBeforeLayingOutTheSweepLine) {
    auto logo = Logo(5);
    logo->Option1 = 281;  // sx = 640
    logo->Option2 = 0;    // sy = 0
    logo->Option3 = 4;
    logo->Option10 = false;  // backward
    logo->Option11 = true;   // ping-pong
    logo->Option12 = false;  // vertical
    logo->Start();
    const TSweepMover& s = logo->Motion.Sweep;
    EXPECT_FALSE(s.Horizontal);
    EXPECT_FALSE(s.Forward);
    EXPECT_TRUE(s.PingPong);
    EXPECT_EQ(s.X0, 640);
    EXPECT_EQ(s.X1, 0);
    EXPECT_EQ(s.Y0, 0);
    EXPECT_EQ(s.Y1, 480);

    TMotion expected;
    expected.SetArea(640, 480);
    expected.SetObjectSize(100, 50);
    expected.SetEffect(5);
    expected.SetSpeeds(4, 0, 0);
    expected.SetFlags(false, true, false);
    expected.SetSweepLine(640, 0);
    expected.Step();
    EXPECT_EQ(logo->X, expected.X);
    EXPECT_EQ(logo->Y, expected.Y);
    EXPECT_EQ(logo->Y, 480 - 4);  // from just outside the bottom edge, upwards
}

// Start takes one motion step and shows it at once; then one step per Option8 ms,
// of which the timer keeps the low 16 bits.
TEST_F(LogoTest, StartPublishesTheFirstStepAndTheMotionTicksEveryOption8) {
    struct Case {
        int option8;
        Millis interval;  // 0: never ticks
    };
    const Case cases[] = {{266, 266}, {65536 + 266, 266}, {25, 25}, {0, 0}, {65536, 0}, {-1, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option8);
        HeadlessLoop own;
        TLogo logo(own);
        logo.AreaWidth = 640;
        logo.AreaHeight = 480;
        logo.BigWidth = 100;
        logo.BigHeight = 50;
        logo.Effect = 1;
        logo.Option3 = 5;
        logo.Option4 = 3;
        logo.Option8 = c.option8;
        logo.ImageCount = 1;
        logo.DisplayTime[0] = 1000;
        logo.PrepareImage(Solid(100, 50, 0xFFFFFF), 0);
        logo.Start();
        EXPECT_EQ(logo.X, 5);
        EXPECT_EQ(logo.Y, 3);
        EXPECT_TRUE(logo.MotionTimer->Enabled());
        EXPECT_EQ(logo.MotionTimer->Interval(), static_cast<std::uint16_t>(c.option8));
        if (c.interval == 0) {
            own.AdvanceTo(300000);
            EXPECT_EQ(logo.X, 5);
            continue;
        }
        own.AdvanceTo(c.interval - 1);
        EXPECT_EQ(logo.X, 5);
        own.AdvanceTo(c.interval);
        EXPECT_EQ(logo.X, 10);
        EXPECT_EQ(logo.Y, 6);
        own.AdvanceTo(3 * c.interval);
        EXPECT_EQ(logo.X, 20);
        EXPECT_EQ(logo.Y, 12);
    }
}

TEST_F(LogoTest, EffectsWithoutMotionStayAtTheOrigin) {
    for (int effect : {0, 6, 7, -1}) {
        SCOPED_TRACE(effect);
        auto logo = Logo(effect);
        logo->Option3 = 5;
        logo->Option4 = 5;
        logo->Start();
        loop.AdvanceBy(1000);
        EXPECT_EQ(logo->X, 0);
        EXPECT_EQ(logo->Y, 0);
    }
}

TEST_F(LogoTest, StartSizesBothLayersAndShowsTheFirstPicture) {
    auto logo = Logo(1, 30, 20);
    logo->Start();
    for (const TBgEffect* layer : {&logo->ImageLayer, &logo->MaskLayer}) {
        EXPECT_EQ(layer->Width(), 30);
        EXPECT_EQ(layer->Height(), 20);
        EXPECT_EQ(layer->Output().Width(), 30);
        EXPECT_EQ(layer->Output().Height(), 20);
    }
    EXPECT_TRUE(test::SamePixels(logo->ImageLayer.Output(), Solid(30, 20, 0x0000FF)));
    EXPECT_TRUE(logo->DisplayTimer->Enabled());
    EXPECT_FALSE(logo->TransitionTimer->Enabled());
}

// A logo freed while its timers are due, in the middle of a transition, or cut off
// in its set-up with only some frames made: nothing ticks afterwards and only what
// exists is freed.
TEST_F(LogoTest, DestructionStopsTheTimersAndFreesOnlyWhatExists) {
    {
        auto logo = Logo(1);
        logo->ImageCount = 2;
        logo->TransitionType[1] = 2;
        logo->TransitionSpeed[1] = 5;
        logo->DisplayTime[0] = 50;
        logo->LogoWidth[1] = 100;
        logo->LogoHeight[1] = 50;
        logo->PrepareImage(Solid(100, 50, 0x00FF00), 1);
        logo->Start();
        loop.AdvanceTo(60);
        ASSERT_TRUE(logo->TransitionTimer->Enabled());
        ASSERT_TRUE(logo->ImageLayer.Running());
    }
    {
        TLogo cut(loop);
        cut.ImageCount = 3;
        cut.BigWidth = 10;
        cut.BigHeight = 10;
        cut.LogoMaskEnabled = true;
        cut.PrepareImage(Solid(4, 4, 0x123456), 0);
        ASSERT_TRUE(cut.Images[0] && cut.Masks[0]);
        ASSERT_FALSE(cut.Images[1] || cut.Masks[1]);
    }
    loop.AdvanceBy(10000);
    EXPECT_TRUE(loop.ErrorsShown().empty());
    EXPECT_TRUE(loop.Reports().empty());
}

}  // namespace
}  // namespace saver
