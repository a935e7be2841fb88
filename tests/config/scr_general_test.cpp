#include "config/scr_general.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "config/scr_settings.h"
#include "ports/headless/memory_config_controls.h"
#include "runtime/memory_registry.h"
#include "ports/headless/memory_screen_saver_system.h"

namespace saver {
namespace {

using C = ConfigControl;
using Names = std::vector<std::string>;
const char* const kKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";

class GeneralPageTest : public ::testing::Test {
protected:
    // The form is created: the store reads, the page shows.
    void Create() {
        settings = TScrSettings();
        settings.Load(registry);
        page = std::make_unique<TScrGeneral>(controls, settings, system);
        page->OnChange = [this] { ++changes; };
        page->Load();
        router.page = page.get();
        controls.SetEvents(&router);
    }
    void Store() { settings.Store(registry, system); }
    uint32_t At(const char* name) const { return registry.IntegerAt(kKey, name).value_or(0xDEAD); }

    // The dialog hands the page's changes to the page.
    struct Router : ConfigEvents {
        TScrGeneral* page = nullptr;
        void ControlChanged(ConfigControl c) override { page->Changed(c); }
    };

    MemoryRegistry registry;
    MemoryScreenSaverSystem system;
    MemoryConfigControls controls;
    TScrSettings settings;
    std::unique_ptr<TScrGeneral> page;
    Router router;
    int changes = 0;
};

TEST_F(GeneralPageTest, WithoutSettingsTheDesignValuesAreStoredInOrderThenTheSystemIsTold) {
    Create();
    Names seen;
    system.OnSettingsChanged = [&] { seen = registry.ValueNames(kKey); };
    Store();
    const Names order{"Password Delay",        "Password Delay Index", "Mouse Threshold",
                      "Mouse Threshold Index", "Mouse Corners",        "Mute Sound"};
    EXPECT_EQ(registry.ValueNames(kKey), order);
    EXPECT_EQ(seen, order);  // the notification comes after every value is written
    EXPECT_EQ(system.Notifications, 1);
    EXPECT_EQ(At("Password Delay"), 100u);
    EXPECT_EQ(At("Password Delay Index"), 1u);
    EXPECT_EQ(At("Mouse Threshold"), 100u);
    EXPECT_EQ(At("Mouse Threshold Index"), 1u);
    EXPECT_EQ(registry.StringAt(kKey, "Mouse Corners"), "----");
    EXPECT_EQ(At("Mute Sound"), 0u);
    EXPECT_FALSE(registry.HasValue(kKey, "Active Config"));
}

TEST_F(GeneralPageTest, StoredValuesAppearOnThePageAndGoBackUnchanged) {
    registry.SetInteger(kKey, "Password Delay", 300);
    registry.SetInteger(kKey, "Password Delay Index", 1);
    registry.SetInteger(kKey, "Mouse Threshold", 345);  // set by another program
    registry.SetInteger(kKey, "Mouse Threshold Index", 2);
    registry.SetString(kKey, "Mouse Corners", "YN-Y");
    registry.SetInteger(kKey, "Mute Sound", 1);
    Create();
    EXPECT_EQ(controls.Position(C::GenCmbSensitivity), 2);
    EXPECT_EQ(controls.Caption(C::GenEdtWait), "5");
    EXPECT_EQ(controls.Position(C::GenUpdWait), 5);
    EXPECT_EQ(controls.Position(C::GenCmbWait), 1);
    EXPECT_EQ(page->Monitor().Corners(), "YN-Y");
    EXPECT_TRUE(settings.MuteSound);
    Store();
    EXPECT_EQ(At("Password Delay"), 300u);
    EXPECT_EQ(At("Mouse Threshold"), 345u);
    EXPECT_EQ(registry.StringAt(kKey, "Mouse Corners"), "YN-Y");
}

TEST_F(GeneralPageTest, ValuesOfAnotherTypeOrShapeKeepTheDefaults) {
    registry.SetString(kKey, "Password Delay", "300");
    registry.SetInteger(kKey, "Mouse Corners", 5);
    registry.SetInteger(kKey, "Mouse Threshold Index", 7);
    Create();
    EXPECT_EQ(settings.PasswordDelay, 100);
    EXPECT_EQ(settings.MouseCorners, "----");
    EXPECT_EQ(controls.Position(C::GenCmbSensitivity), 1);  // an index beyond the list shows "Normal"

    const struct {
        const char* stored;
        const char* corners;
    } cases[] = {{"", "----"}, {"Y", "Y---"}, {"yNxN", "-N-N"}, {"NNNNNN", "NNNN"}, {"-Y-N", "-Y-N"}};
    for (const auto& c : cases) {
        registry.SetString(kKey, "Mouse Corners", c.stored);
        Create();
        EXPECT_EQ(page->Monitor().Corners(), c.corners) << c.stored;
    }
}

TEST_F(GeneralPageTest, ADelayShowsInMinutesOnlyWhenItIsAWholeNumberOfThem) {
    const struct {
        int seconds;
        int number;
        bool minutes;
    } cases[] = {{0, 0, false},   {1, 1, false},     {59, 59, false},  {60, 1, true},
                 {90, 90, false}, {100, 100, false}, {3600, 60, true}, {-5, 0, false}};
    for (const auto& c : cases) {
        const WaitDisplay d = WaitDisplayOf(c.seconds);
        EXPECT_EQ(d.Number, c.number) << c.seconds;
        EXPECT_EQ(d.Minutes, c.minutes) << c.seconds;
    }
}

TEST_F(GeneralPageTest, ChangesOnThePageGoIntoTheStore) {
    Create();
    controls.UserSelect(C::GenCmbSensitivity, 3);
    EXPECT_EQ(settings.MouseThreshold, 999999);
    EXPECT_EQ(settings.MouseThresholdIndex, 3);
    for (int i = 0; i < 4; ++i) {
        controls.UserSelect(C::GenCmbSensitivity, i);
        EXPECT_EQ(settings.MouseThreshold, kMouseThresholds[i]);
    }
    EXPECT_EQ(changes, 5);

    const struct {
        const char* typed;
        int unit;  // 0 seconds, 1 minutes
        int seconds;
        int index;
    } cases[] = {{"45", 0, 45, 0},
                 {"60", 0, 60, 1},
                 {"2", 1, 120, 1},
                 {"0", 1, 0, 0},
                 {"abc", 0, 0, 0},
                 {"7x", 1, 420, 1},
                 {"99999999999", 1, INT_MAX / 60 * 60, 1}};
    for (const auto& c : cases) {
        controls.UserSelect(C::GenCmbWait, c.unit);
        controls.UserType(C::GenEdtWait, c.typed);
        EXPECT_EQ(settings.PasswordDelay, c.seconds) << c.typed;
        EXPECT_EQ(settings.PasswordDelayIndex, c.index) << c.typed;
    }
    // The up-down counts in the edit.
    controls.UserSelect(C::GenCmbWait, 0);
    controls.UserMove(C::GenUpdWait, 30);
    EXPECT_EQ(controls.Caption(C::GenEdtWait), "30");
    EXPECT_EQ(settings.PasswordDelay, 30);
    Store();
    EXPECT_EQ(At("Password Delay"), 30u);
    EXPECT_EQ(At("Password Delay Index"), 0u);
    EXPECT_EQ(At("Mouse Threshold"), 999999u);
}

TEST_F(GeneralPageTest, EachCornerCyclesThroughNormalStartAndNever) {
    Create();
    const int before = controls.Invalidated(C::GenCornersMonitor);
    const TRect m = TScrMonitor::MarkerOf(0);
    const int x = (m.Left + m.Right) / 2;
    const int y = (m.Top + m.Bottom) / 2;
    const char* expected[] = {"Y---", "N---", "----", "Y---"};
    for (const char* corners : expected) {
        page->MonitorClick(x, y);
        EXPECT_EQ(settings.MouseCorners, corners);
    }
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(controls.Invalidated(C::GenCornersMonitor), before + 4);
    // Every corner by its own marker, in the value's order.
    for (int corner = 1; corner < 4; ++corner) {
        const TRect r = TScrMonitor::MarkerOf(corner);
        page->MonitorClick(r.Left + 1, r.Bottom - 2);
    }
    EXPECT_EQ(settings.MouseCorners, "YYYY");
    page->MonitorClick(TScrMonitor::kWidth / 2, 70);   // the middle of the screen
    page->MonitorClick(TScrMonitor::kWidth / 2, 160);  // the stand
    EXPECT_EQ(settings.MouseCorners, "YYYY");
    EXPECT_EQ(changes, 7);
    Store();
    EXPECT_EQ(registry.StringAt(kKey, "Mouse Corners"), "YYYY");
}

TEST_F(GeneralPageTest, TheCornerTextFitsTheSystemAndTheAgentIsAskedOnce) {
    const struct {
        bool nt, agent;
        C shown;
    } cases[] = {{false, true, C::GenTxtCornersOk},
                 {true, true, C::GenTxtCornersOk},
                 {true, false, C::GenTxtCornersNT},
                 {false, false, C::GenTxtCornersBad}};
    for (const auto& c : cases) {
        system = MemoryScreenSaverSystem();
        system.WindowsNT = c.nt;
        system.AgentPresent = c.agent;
        controls = MemoryConfigControls();
        Create();
        page->Load();  // again, as when the page's window is made
        for (C text : {C::GenTxtCornersOk, C::GenTxtCornersBad, C::GenTxtCornersNT})
            EXPECT_EQ(controls.Visible(text), text == c.shown) << LayoutOf(text).Name << " " << c.nt << c.agent;
        EXPECT_EQ(system.AgentQueries, 1);
    }
}

TEST_F(GeneralPageTest, TheSensitivityIsEnabledEverywhereAndTheWaitNotUnderNT) {
    for (bool nt : {false, true}) {
        system.WindowsNT = nt;
        controls = MemoryConfigControls();
        EXPECT_FALSE(controls.Enabled(C::GenCmbSensitivity));
        EXPECT_FALSE(controls.Enabled(C::GenEdtWait));
        Create();
        EXPECT_TRUE(controls.Enabled(C::GenCmbSensitivity)) << nt;
        for (C c : {C::GenEdtWait, C::GenUpdWait, C::GenCmbWait}) EXPECT_EQ(controls.Enabled(c), !nt) << nt;
        // The page leaves the two check boxes alone.
        EXPECT_FALSE(controls.Visible(C::GenChkMute));
        EXPECT_FALSE(controls.Visible(C::GenChkActive));
        EXPECT_TRUE(controls.Checked(C::GenChkActive));
    }
}

TEST_F(GeneralPageTest, AKeyThatCannotBeOpenedStoresNothingAndTellsNobody) {
    registry.AddKey(kKey);
    registry.DenyAccess(kKey);
    Create();
    Store();
    EXPECT_TRUE(registry.ValueNames(kKey).empty());
    EXPECT_EQ(system.Notifications, 0);
}

TEST_F(GeneralPageTest, ControlsThatAreNotThePagesAreLeftToTheDialog) {
    Create();
    for (C c : {C::Speed, C::BgFull, C::GenChkMute, C::LogoNrBar}) EXPECT_FALSE(page->Changed(c)) << LayoutOf(c).Name;
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace saver
