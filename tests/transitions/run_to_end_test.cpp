// Every transition type run to its end on a screen-like area, in the three ways a
// picture can come in: placed in its rectangle, full screen, tiled. At the end Output
// must show the expected picture and equal Base, with the counters back at 0.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/pictures.h"
#include "transitions/bgeffect.h"
#include "transitions/effect_routines.h"

namespace saver {
namespace {

using test::Noise;
using test::PictureOver;
using test::SamePixels;
using test::Solid;

// The order must match the modes array in Name, which is indexed by these values.
enum class Mode { Placed, FullScreen, Tiled };

constexpr int kAreaW = 640, kAreaH = 480;
// A square picture whose edges lie on multiples of the step of 4, so that the slides,
// stretches and the zoom come to rest exactly on it.
constexpr int kPicW = 160, kPicH = 160, kPosX = 40, kPosY = 60;
// Shows up in the expected image only where the composed area is used: in full screen, and for the
// placed types that have UsesComposed set.
constexpr uint32_t kBgColor = 0x00304050;

// The tiles laid the plain way, with the loops as written: back by whole tiles, rows
// while y - H/2 < area height, tiles while x - dx < area width.
TBitmap TiledArea(const TBitmap& tile, int posX, int posY, bool moved, bool movedHV) {
    // Both sizes must be above 0, or the loops that step back by whole tiles would never end.
    const int W = tile.Width(), H = tile.Height();
    int x0 = posX, y0 = posY;
    // The half tile added here is taken off again in every second row. With the tile of 160 at
    // (40, 60), x0 = 120 goes back to -40 and the rows start at y = -100; the second row, at y =
    // 60, is shifted by 80 and starts at -120, so one of its tiles lies exactly at (40, 60).
    if (moved && movedHV) x0 += W / 2;
    if (moved && !movedHV) y0 += H / 2;
    while (x0 > 0) x0 -= W;
    while (y0 > 0) y0 -= H;
    TBitmap out(kAreaW, kAreaH);
    bool rowFlag = false;
    // The bound reaches half a tile past the bottom because a tile raised by dy = H / 2 can still
    // show there. Where columns are not raised, the extra row lies below the area.
    for (int y = y0; y - H / 2 < kAreaH; y += H) {
        int dx = 0;
        if (moved && movedHV && rowFlag) {
            dx = W / 2;
            rowFlag = false;
        } else {
            rowFlag = true;
        }
        // Starts afresh in each row so that a raised column is raised all the way down, whereas
        // rowFlag has to live across the rows to alternate them.
        bool columnFlag = false;
        for (int x = x0; x - dx < kAreaW; x += W) {
            int dy = 0;
            if (moved && !movedHV && columnFlag) {
                dy = H / 2;
                columnFlag = false;
            } else {
                columnFlag = true;
            }
            out = PictureOver(out, tile, x - dx, y - dy);
        }
    }
    return out;
}

struct RunCase {
    int Type;
    Mode M;
};

// Builds names such as 10_Dissolve_Tiled. GoogleTest needs them unique and made of letters, digits
// and underscores, so an effect name in the table must keep to these characters. The lookup is
// used unchecked, so each type in the range needs a table entry.
std::string Name(const ::testing::TestParamInfo<RunCase>& info) {
    const char* modes[] = {"Placed", "FullScreen", "Tiled"};
    return std::to_string(info.param.Type) + "_" + FindEffect(info.param.Type)->Name + "_" +
           modes[static_cast<int>(info.param.M)];
}

class RunToEnd : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunToEnd, EndsOnTheExpectedPicture) {
    const RunCase& c = GetParam();
    const EffectInfo* info = FindEffect(c.Type);
    ASSERT_NE(info, nullptr);

    TBgEffect e;
    e.SetWidth(kAreaW);
    e.SetHeight(kAreaH);
    e.Base() = Noise(kAreaW, kAreaH, 21);
    // A copy is needed, since the end of the run overwrites Base with the final output.
    const TBitmap old = e.Base();
    e.Source() = Noise(kPicW, kPicH, 22);
    e.SetEffectType(c.Type);
    // Types 29 to 32 are the Blocks effects. Their steps of 20 and 16 go into 160, 480 and 640
    // without a remainder.
    const bool blocks = c.Type >= 29 && c.Type <= 32;
    e.SetStepX(blocks ? 20 : 4);
    e.SetStepY(blocks ? 16 : 4);
    e.SetPosX(kPosX);
    e.SetPosY(kPosY);
    e.SetBgColor(kBgColor);
    e.SetFullScreen(c.M == Mode::FullScreen);
    e.SetTiled(c.M == Mode::Tiled);
    e.SetMoved(c.M == Mode::Tiled);
    e.SetMovedHV(c.M == Mode::Tiled);

    const TBitmap composed = PictureOver(Solid(kAreaW, kAreaH, kBgColor), e.Source(), kPosX, kPosY);
    TBitmap expected;
    switch (c.M) {
    case Mode::Placed:
        // The effects with UsesComposed move the entire area, so even a placed picture ends up
        // surrounded by the background colour. For the others the old image remains around it.
        expected = info->UsesComposed ? composed : PictureOver(old, e.Source(), kPosX, kPosY);
        break;
    case Mode::FullScreen:
        expected = composed;
        break;
    case Mode::Tiled:
        expected = TiledArea(e.Source(), kPosX, kPosY, true, true);
        break;
    }

    // Turns a transition that never finishes into a failure instead of a hang. The final Step
    // returns false and is not counted, so frames ends one below the number drawn.
    int frames = 0;
    while (e.Step()) ASSERT_LT(++frames, 100000) << "does not end";
    EXPECT_TRUE(SamePixels(e.Output(), expected));
    EXPECT_TRUE(SamePixels(e.Base(), e.Output()));
    EXPECT_EQ(e.CountX(), 0);
    EXPECT_EQ(e.CountY(), 0);
    EXPECT_FALSE(e.Running());
    // These modes treat the whole area as the picture, with its corner at the origin. The position
    // (40, 60) set above is gone afterwards, and a caller who then wants a placed picture must set
    // it again.
    if (c.M != Mode::Placed) {
        EXPECT_EQ(e.PosX(), 0);
        EXPECT_EQ(e.PosY(), 0);
    }
}

std::vector<RunCase> AllCases() {
    std::vector<RunCase> cases;
    // Goes by the table's own limits, so a type added at the end is run in all three modes without
    // a change here.
    for (int type = kFirstEffectType; type <= kLastEffectType; ++type)
        for (Mode m : {Mode::Placed, Mode::FullScreen, Mode::Tiled}) cases.push_back({type, m});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryType, RunToEnd, ::testing::ValuesIn(AllCases()), Name);

// The position in this list is the type number less one, so inserting a name in the middle would
// renumber all the effects after it, including those that other tests give as plain numbers.
TEST(EffectTable, ListsEveryTypeByNumberAndName) {
    const char* names[] = {"Immediate",
                           "WipeRight",
                           "WipeLeft",
                           "WipeDown",
                           "WipeUp",
                           "DiagonalFromTopLeft",
                           "DiagonalFromBottomRight",
                           "DiagonalFromBottomLeft",
                           "DiagonalFromTopRight",
                           "Dissolve",
                           "OpenFromMiddleRow",
                           "CloseToMiddleRow",
                           "OpenFromMiddleColumn",
                           "CloseToMiddleColumn",
                           "BoxIn",
                           "BoxOut",
                           "SlideInFromLeft",
                           "SlideInFromRight",
                           "SlideInFromTop",
                           "SlideInFromBottom",
                           "StretchFromLeft",
                           "StretchFromRight",
                           "StretchFromTop",
                           "StretchFromBottom",
                           "PushRight",
                           "PushLeft",
                           "PushDown",
                           "PushUp",
                           "BlocksByRows",
                           "BlocksByRowsFromRight",
                           "BlocksByColumns",
                           "BlocksByColumnsFromBottom",
                           "ZoomIn",
                           "EllipseOut",
                           "SweepFromLeft",
                           "SweepFromTop",
                           "SweepFromRight",
                           "SweepFromBottom",
                           "Clock"};
    for (int type = 1; type <= 39; ++type) {
        const EffectInfo* info = FindEffect(type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Type, type);
        EXPECT_STREQ(info->Name, names[type - 1]);
        // Only the four Push effects use the composed area.
        EXPECT_EQ(info->UsesComposed, type >= 25 && type <= 28) << type;
    }
    // The numbers just outside the table must give null, which callers can test for.
    EXPECT_EQ(FindEffect(0), nullptr);
    EXPECT_EQ(FindEffect(40), nullptr);
}

}  // namespace
}  // namespace saver
