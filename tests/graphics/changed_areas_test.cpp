// The changed areas of a frame: apart stays apart, overlapping much becomes one,
// everything added stays covered, nothing outside the bounds.
#include "graphics/changed_areas.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pictures.h"

namespace saver {
namespace {

using test::Random;

std::vector<TRect> AreasOf(const ChangedAreas& a) { return std::vector<TRect>(a.Areas(), a.Areas() + a.Count()); }

bool Covered(const ChangedAreas& a, int x, int y) {
    for (int i = 0; i < a.Count(); ++i)
        if (x >= a[i].Left && x < a[i].Right && y >= a[i].Top && y < a[i].Bottom) return true;
    return false;
}

TEST(ChangedAreas, JoinsWhatOverlapsMuchAndKeepsApartWhatLiesApart) {
    const struct {
        const char* what;
        std::vector<TRect> added;
        std::vector<TRect> areas;
    } cases[] = {
        {"nothing", {}, {}},
        {"an empty rectangle", {Rect(5, 5, 5, 9)}, {}},
        {"outside the bounds", {Rect(-50, 0, -1, 10), Rect(0, 1080, 10, 1200)}, {}},
        {"across the edge, clipped", {Rect(-40, -40, 120, 120)}, {Rect(0, 0, 120, 120)}},
        {"a logo moved by two pixels",
         {Rect(100, 100, 260, 260), Rect(102, 103, 262, 263)},
         {Rect(100, 100, 262, 263)}},
        {"inside one already", {Rect(0, 0, 500, 500), Rect(10, 10, 20, 20)}, {Rect(0, 0, 500, 500)}},
        {"two logos far apart",
         {Rect(0, 0, 160, 160), Rect(1700, 900, 1860, 1060)},
         {Rect(0, 0, 160, 160), Rect(1700, 900, 1860, 1060)}},
        {"small neighbours", {Rect(0, 0, 10, 10), Rect(30, 0, 40, 10)}, {Rect(0, 0, 40, 10)}},
        {"a third joins the first two once they are joined",
         {Rect(0, 0, 400, 100), Rect(0, 300, 400, 400), Rect(0, 90, 400, 310)},
         {Rect(0, 0, 400, 400)}},
        {"the whole screen takes all",
         {Rect(10, 10, 20, 20), Rect(1000, 10, 1020, 20), Rect(0, 0, 1920, 1080)},
         {Rect(0, 0, 1920, 1080)}},
    };
    for (const auto& c : cases) {
        ChangedAreas a;
        a.SetBounds(Rect(0, 0, 1920, 1080));
        for (const TRect& r : c.added) a.Add(r);
        EXPECT_EQ(AreasOf(a), c.areas) << c.what;
        EXPECT_EQ(a.Empty(), c.areas.empty()) << c.what;
    }
}

// More places than areas: they are joined into the last one, nothing is lost.
TEST(ChangedAreas, ManyPlacesStayCoveredInAFewAreas) {
    ChangedAreas a;
    a.SetBounds(Rect(0, 0, 1920, 1080));
    for (int i = 0; i < 20; ++i) a.Add(Rect(i * 95, (i % 4) * 270, i * 95 + 20, (i % 4) * 270 + 20));
    EXPECT_LE(a.Count(), ChangedAreas::kMaxAreas);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(Covered(a, i * 95 + 10, (i % 4) * 270 + 10)) << i;
    EXPECT_LT(a.Pixels(), 1920LL * 1080);
    a.Clear();
    EXPECT_TRUE(a.Empty());
    a.AddAll();
    EXPECT_EQ(AreasOf(a), std::vector<TRect>{Rect(0, 0, 1920, 1080)});
}

// Random rectangles: every pixel added inside the bounds is covered, none outside is.
TEST(ChangedAreas, CoversExactlyWhatWasAddedOrMore) {
    Random rnd(5);
    const TRect bounds = Rect(0, 0, 120, 90);
    for (int k = 0; k < 300; ++k) {
        ChangedAreas a;
        a.SetBounds(bounds);
        std::vector<TRect> added;
        const int n = rnd.In(0, 14);
        for (int i = 0; i < n; ++i) {
            const int l = rnd.In(-30, 130), t = rnd.In(-30, 100);
            added.push_back(Rect(l, t, l + rnd.In(-5, 50), t + rnd.In(-5, 40)));
            a.Add(added.back());
        }
        ASSERT_LE(a.Count(), ChangedAreas::kMaxAreas);
        for (int i = 0; i < a.Count(); ++i) {
            ASSERT_FALSE(a[i].Empty());
            ASSERT_EQ(Intersect(a[i], bounds), a[i]) << k;
        }
        for (const TRect& r : added) {
            const TRect c = Intersect(r, bounds);
            if (c.Empty()) continue;
            for (int y = c.Top; y < c.Bottom; ++y)
                for (int x = c.Left; x < c.Right; ++x) ASSERT_TRUE(Covered(a, x, y)) << k << " at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace saver
