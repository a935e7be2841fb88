/*
 * Checks rectangle arithmetic for several monitors: which parts of the desk need a black cover,
 * where the show goes, which monitor a window belongs to and whether the primary has moved away
 * from the form. Each test walks a table of labelled rows and calls one plain function per row, so
 * no real display is needed. Monitors are passed in as bounds plus a primary flag. The expected
 * lists of covers are compared element by element, so their order counts as much as their
 * contents.
 */
#include "framework/monitor_cover.h"

#include <gtest/gtest.h>

#include <ostream>

namespace saver {

// gtest uses this when a comparison fails, also for the elements of a vector, so a failure shows
// four edges rather than raw bytes.
static std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

namespace {

// Right and Bottom are exclusive: a monitor that starts at x = 1920 touches this form without
// overlapping it.
const TRect kForm = Rect(0, 0, 1920, 1080);
// Has exactly the form's bounds, so in the cover tables it adds no cover of its own.
const MonitorArea kPrimary{kForm, true};

// Each cover is what remains of a monitor once the form is cut out, in the order of the monitor
// list, with repeats dropped. In the four-band row the monitor spans -100..2020 by -50..1130. The
// bands above and below the form take the full width, and those left and right take only its
// height, 0..1080, so no corner is covered twice. The expected order is top, bottom, left, right.
TEST(CoverRects, EveryPartOfTheDeskThatTheFormLeavesOpenOnce) {
    const struct {
        const char* what;
        std::vector<MonitorArea> monitors;
        std::vector<TRect> covers;
    } cases[] = {
        {"no list", {}, {}},
        {"the primary alone", {kPrimary}, {}},
        {"a second monitor to the right", {kPrimary, {Rect(1920, 0, 3200, 1024), false}}, {Rect(1920, 0, 3200, 1024)}},
        {"left and above, at negative coordinates",
         {{Rect(-1280, 56, 0, 1080), false}, kPrimary, {Rect(0, -900, 1600, 0), false}},
         {Rect(-1280, 56, 0, 1080), Rect(0, -900, 1600, 0)}},
        {"three, the primary listed last",
         {{Rect(1920, 0, 3840, 1080), false}, {Rect(3840, 0, 5120, 1024), false}, kPrimary},
         {Rect(1920, 0, 3840, 1080), Rect(3840, 0, 5120, 1024)}},
        {"a clone of the second listed twice",
         {kPrimary, {Rect(1920, 0, 3200, 1024), false}, {Rect(1920, 0, 3200, 1024), false}},
         {Rect(1920, 0, 3200, 1024)}},
        {"a monitor mirroring the primary's top-left corner", {kPrimary, {Rect(0, 0, 1024, 768), false}}, {}},
        {"a larger monitor around the form: four bands",
         {{Rect(-100, -50, 2020, 1130), false}},
         {Rect(-100, -50, 2020, 0), Rect(-100, 1080, 2020, 1130), Rect(-100, 0, 0, 1080), Rect(1920, 0, 2020, 1080)}},
        {"a monitor that overlaps the form's right edge",
         {{Rect(1800, 100, 2400, 700), false}},
         {Rect(1920, 100, 2400, 700)}},
        {"an empty monitor", {kPrimary, {Rect(1920, 0, 1920, 1024), false}}, {}},
    };
    // EXPECT lets the loop go on after a failing row, so the label is what tells the rows apart.
    for (const auto& c : cases) EXPECT_EQ(CoverRects(c.monitors, kForm), c.covers) << c.what;
}

// The show goes to the first flagged monitor that has an area, else to one at 0, 0, else to the
// first with an area. The covers are then cut against that choice instead of a given form. For the
// 2560 x 1440 mirror this leaves a full-width band below y = 1080 and a band right of x = 1920
// that stops there.
TEST(FullScreenMonitors, TheShowOnThePrimaryAndBlackAroundIt) {
    // Both neighbours share an edge with kForm, at x = 0 and x = 1920, and so come back as covers
    // whole.
    const TRect left = Rect(-1280, 0, 0, 1024);
    const TRect right = Rect(1920, 0, 3200, 1024);
    const struct {
        const char* what;
        std::vector<MonitorArea> monitors;
        TRect show;
        std::vector<TRect> covers;
    } cases[] = {
        {"no list", {}, {}, {}},
        {"only monitors without area", {{Rect(0, 0, 0, 1080), true}, {Rect(5, 5, 5, 5), false}}, {}, {}},
        {"the primary alone", {kPrimary}, kForm, {}},
        {"the primary flagged, listed after a monitor at 0, 0",
         {{Rect(0, 0, 1280, 1024), false}, {Rect(1280, 0, 3200, 1080), true}},
         Rect(1280, 0, 3200, 1080),
         {Rect(0, 0, 1280, 1024)}},
        {"the first of two flagged", {{right, true}, {kForm, true}}, right, {kForm}},
        {"no flag: the one at 0, 0, listed second", {{right, false}, {kForm, false}}, kForm, {right}},
        {"no flag and none at 0, 0: the first",
         {{Rect(100, 0, 1380, 1024), false}, {Rect(-1920, 0, 0, 1080), false}},
         Rect(100, 0, 1380, 1024),
         {Rect(-1920, 0, 0, 1080)}},
        {"a flagged primary without area is passed over",
         {{Rect(0, 0, 0, 0), true}, {right, false}, {kForm, false}},
         kForm,
         {right}},
        {"left of and above the primary, at negative coordinates",
         {{left, false}, {Rect(0, -900, 1600, 0), false}, kPrimary},
         kForm,
         {left, Rect(0, -900, 1600, 0)}},
        {"the primary to the right of the desk's origin, with negative coordinates",
         {{Rect(-1920, -200, 0, 880), false}, {Rect(0, 0, 1280, 1024), true}},
         Rect(0, 0, 1280, 1024),
         {Rect(-1920, -200, 0, 880)}},
        {"a mirror of the primary is not covered at all", {kPrimary, {kForm, false}, {right, false}}, kForm, {right}},
        {"a smaller monitor mirroring the primary's corner", {{Rect(0, 0, 1024, 768), false}, kPrimary}, kForm, {}},
        {"a larger mirror around the primary: black only beside the show",
         {kPrimary, {Rect(0, 0, 2560, 1440), false}},
         kForm,
         {Rect(0, 1080, 2560, 1440), Rect(1920, 0, 2560, 1080)}},
        {"a monitor overlapping the primary's right edge",
         {kPrimary, {Rect(1600, 0, 2880, 1024), false}},
         kForm,
         {Rect(1920, 0, 2880, 1024)}},
    };
    for (const auto& c : cases) {
        // Show and Covers come from one call, and are checked separately so that a wrong choice of
        // monitor can be told from a wrong cut.
        const FullScreenLayout layout = LayOutFullScreen(c.monitors);
        EXPECT_EQ(layout.Show, c.show) << c.what;
        EXPECT_EQ(layout.Covers, c.covers) << c.what;
    }
}

// The overlapping area decides. The window 1000..1800 has 280 columns on the left monitor and 520
// on the right, so the right one wins; 1180..1380 has 100 on each, and the earlier in the list is
// kept.
TEST(MonitorOf, TheMonitorThatHoldsMostOfTheWindow) {
    const MonitorArea left{Rect(0, 0, 1280, 1024), false};
    // Flagged although it is second and not at 0, 0, so the row with a window on no monitor tells
    // a fallback to the primary from a fallback to the first.
    const MonitorArea right{Rect(1280, 0, 3200, 1080), true};
    const struct {
        const char* what;
        std::vector<MonitorArea> monitors;
        TRect window;
        TRect monitor;
    } cases[] = {
        {"inside the first", {left, right}, Rect(100, 100, 900, 700), left.Bounds},
        {"inside the second", {left, right}, Rect(2000, 10, 2100, 20), right.Bounds},
        {"across both, more on the second", {left, right}, Rect(1000, 0, 1800, 600), right.Bounds},
        {"half on each: the first of equals", {left, right}, Rect(1180, 0, 1380, 100), left.Bounds},
        {"on none: the primary's", {left, right}, Rect(-500, -500, -100, -100), right.Bounds},
        {"a 1 x 1 window at a corner", {left, right}, Rect(1279, 0, 1280, 1), left.Bounds},
        {"no monitors", {}, Rect(0, 0, 10, 10), TRect{}},
    };
    for (const auto& c : cases) EXPECT_EQ(MonitorOf(c.monitors, c.window), c.monitor) << c.what;
}

// Only the flagged monitor's bounds are compared with the form. Without a flagged monitor the
// answer is false, even for a 1280 x 1024 monitor at 0, 0 that would count as a change if it were
// flagged.
TEST(PrimaryChanged, OnlyWhenThePrimaryIsNotTheFormsRectangle) {
    const struct {
        const char* what;
        std::vector<MonitorArea> monitors;
        bool changed;
    } cases[] = {
        {"no list", {}, false},
        {"the same primary", {kPrimary, {Rect(1920, 0, 3200, 1024), false}}, false},
        {"a second monitor gone", {kPrimary}, false},
        {"the second monitor moved", {{Rect(-1280, 0, 0, 1024), false}, kPrimary}, false},
        {"no monitor called primary", {{Rect(0, 0, 1280, 1024), false}}, false},
        {"a smaller primary", {{Rect(0, 0, 1280, 1024), true}}, true},
        {"a larger primary", {{Rect(0, 0, 2560, 1440), true}, {Rect(2560, 0, 3840, 1024), false}}, true},
        {"the former second monitor is now the primary",
         {{Rect(-1920, 0, 0, 1080), false}, {Rect(0, 0, 1280, 1024), true}},
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(PrimaryChanged(c.monitors, kForm), c.changed) << c.what;
}

}  // namespace
}  // namespace saver
