/*
 * Runs the shared contract suite on the in-memory controls through a small environment type, then
 * tests which events the user's own actions raise and when a nested control shows. A log given to
 * SetEvents records the control behind each event in order, so it is set before the first action.
 */
#include "ports/headless/memory_config_controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/config_controls_contract.h"

namespace saver {
namespace {

using C = ConfigControl;

struct MemoryControlsEnv {
    ConfigControls& Controls() { return controls; }
    MemoryConfigControls controls;
};

}  // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, ConfigControlsContract, ::testing::Types<MemoryControlsEnv>);
}

namespace {

TEST(MemoryConfigControls, TheUsersChangesRaiseTheirEventOnlyWhenSomethingChanged) {
    MemoryConfigControls controls;
    test::EventLog log;
    controls.SetEvents(&log);
    controls.UserMove(C::Speed, 100);  // already there
    controls.UserMove(C::Speed, 5000);
    EXPECT_EQ(controls.Position(C::Speed), 1000);
    controls.UserMove(C::Speed, 9000);  // still at the end
    controls.UserSelect(C::GenCmbWait, 1);
    controls.UserSelect(C::GenCmbWait, 1);
    controls.UserClick(C::BgFull);
    controls.UserType(C::GenEdtWait, "0");  // the design text
    // 5000 stopped at 1000 and 9000 stops there too, so the second move changes nothing; seven
    // user actions leave three events.
    EXPECT_EQ(log.events, (std::vector<C>{C::Speed, C::GenCmbWait, C::BgFull}));
    // An up-down writes its number into its edit, which raises the edit's change.
    log.events.clear();
    controls.UserMove(C::GenUpdWait, 12);
    EXPECT_EQ(controls.Caption(C::GenEdtWait), "12");
    // The edit's event comes first, because its text is written before the up-down reports its own
    // move.
    EXPECT_EQ(log.events, (std::vector<C>{C::GenEdtWait, C::GenUpdWait}));
}

TEST(MemoryConfigControls, AControlShowsOnlyWithAllItsParents) {
    MemoryConfigControls controls;
    EXPECT_FALSE(controls.Showing(C::LogoNrBar));  // LogoPanel is hidden at design
    controls.SetVisible(C::LogoPanel, true);
    EXPECT_TRUE(controls.Showing(C::LogoNrBar));
    controls.SetVisible(C::Panel2, false);
    // LogoPanel is still visible here; hiding Panel2, another of the bar's parents, is enough.
    EXPECT_FALSE(controls.Showing(C::LogoNrBar));
    EXPECT_TRUE(controls.Showing(C::GenCornersMonitor));
    EXPECT_EQ(controls.Items(C::GenCmbSensitivity),
              (std::vector<std::string>{"High", "Normal", "Low", "Ignore mouse movement"}));
}

}  // namespace
}  // namespace saver
