/*
 * Sets out, as a type-parameterised GoogleTest suite, the behaviour that implementations of
 * ConfigControls have to share, so that several test files can include it and instantiate it with
 * their own Env. GoogleTest builds a new fixture, and with it a new Env, for each test; SetUp then
 * connects an event log and TearDown disconnects it. The tests drive the controls through C() and
 * compare what they read back with the layout table or with fixed values. The log shows which
 * calls raise events: of the setters tried here, only SetChecked does, and only on a real change.
 */
#pragma once
// What every ConfigControls implementation must do, as a typed test suite. An Env
// gives the controls under test, freshly built from the form layout:
//   ConfigControls& Controls();
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_layout.h"
#include "platform/config_controls.h"

namespace saver::test {

// Counts the events the controls raise.
struct EventLog : ConfigEvents {
    void ControlChanged(ConfigControl control) override { events.push_back(control); }
    std::vector<ConfigControl> events;
};

template <class Env>
class ConfigControlsContract : public ::testing::Test {
protected:
    // The log is connected after Env is built, so events raised while the controls are being
    // created are not recorded.
    void SetUp() override { C().SetEvents(&log); }
    // Members are destroyed in reverse order, log before env, so the controls must drop their
    // pointer to the log before the fixture goes away.
    void TearDown() override { C().SetEvents(nullptr); }
    ConfigControls& C() { return env.Controls(); }

    Env env;
    EventLog log;
};

TYPED_TEST_SUITE_P(ConfigControlsContract);

// The fixture is a base class that depends on the type parameter, so its members are reachable
// only through this-> in the test bodies.
TYPED_TEST_P(ConfigControlsContract, StartsFromTheLayout) {
    using namespace layout_flags;
    for (int i = 0; i < kConfigControlCount; ++i) {
        const auto id = static_cast<ConfigControl>(i);
        const ControlLayout& l = LayoutOf(id);
        // Forms and tab sheets are left out of the flag checks; the open page is checked through
        // CurrentTab after the loop.
        if (l.Kind == ControlKind::Form || l.Kind == ControlKind::TabSheet) continue;
        EXPECT_EQ(this->C().Visible(id), !l.Has(Hidden)) << l.Name;
        EXPECT_EQ(this->C().Enabled(id), !l.Has(Disabled)) << l.Name;
        switch (l.Kind) {
        case ControlKind::Label:
        case ControlKind::Button:
        case ControlKind::GroupBox:
        case ControlKind::Edit:
            EXPECT_EQ(this->C().Caption(id), l.Caption) << l.Name;
            break;
        case ControlKind::CheckBox:
            EXPECT_EQ(this->C().Caption(id), l.Caption) << l.Name;
            EXPECT_EQ(this->C().Checked(id), l.Has(Checked)) << l.Name;
            break;
        case ControlKind::TrackBar:
        case ControlKind::UpDown:
            EXPECT_EQ(this->C().Min(id), l.Min) << l.Name;
            EXPECT_EQ(this->C().Max(id), l.Max) << l.Name;
            EXPECT_EQ(this->C().Position(id), l.Position) << l.Name;
            break;
        case ControlKind::DropDownList:
            // A list starts with nothing selected, which reads as -1, whatever position the layout
            // holds.
            EXPECT_EQ(this->C().Position(id), -1) << l.Name;
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(this->C().CurrentTab(), ConfigControl::OptionsTab);
    // The trailing spaces count: the caption is 17 characters of text and 19 spaces, and an
    // implementation that trims it fails.
    EXPECT_EQ(this->C().Caption(ConfigControl::ScrTypeLabel), "ScreenSaver Type:" + std::string(19, ' '));
}

// A position outside the range is moved to the nearest end, as with Speed, where 10 becomes 25 and
// 2000 becomes 1000. None of it may raise an event.
TYPED_TEST_P(ConfigControlsContract, PositionsStayInsideTheRangeAndRaiseNothing) {
    const struct {
        ConfigControl bar;
        int set, expected;
    } cases[] = {
        {ConfigControl::Speed, 10, 25},     {ConfigControl::Speed, 1000, 1000},  {ConfigControl::Speed, 2000, 1000},
        {ConfigControl::Speed, 266, 266},   {ConfigControl::StepH, 0, 1},        {ConfigControl::StepH, -5, 1},
        {ConfigControl::StepV, 11, 10},     {ConfigControl::LogoNrBar, 4, 4},    {ConfigControl::LogoNrBar, 12, 9},
        {ConfigControl::GenUpdWait, -1, 0}, {ConfigControl::GenUpdWait, 42, 42},
    };
    for (const auto& c : cases) {
        this->C().SetPosition(c.bar, c.set);
        EXPECT_EQ(this->C().Position(c.bar), c.expected) << LayoutOf(c.bar).Name << " " << c.set;
    }
    this->C().SetPosition(ConfigControl::LogoNrBar, 7);
    // Narrowing the range has to pull the current position in at once, here from 7 to 2, and the
    // new limit then holds for later calls too.
    this->C().SetRange(ConfigControl::LogoNrBar, 0, 2);
    EXPECT_EQ(this->C().Min(ConfigControl::LogoNrBar), 0);
    EXPECT_EQ(this->C().Max(ConfigControl::LogoNrBar), 2);
    EXPECT_EQ(this->C().Position(ConfigControl::LogoNrBar), 2);
    this->C().SetPosition(ConfigControl::LogoNrBar, 5);
    EXPECT_EQ(this->C().Position(ConfigControl::LogoNrBar), 2);
    EXPECT_TRUE(this->log.events.empty());
}

TYPED_TEST_P(ConfigControlsContract, ListsSelectTheirItemsOrNone) {
    const ConfigControl list = ConfigControl::GenCmbSensitivity;
    for (int i : {0, 3, 1}) {
        this->C().SetPosition(list, i);
        EXPECT_EQ(this->C().Position(list), i);
    }
    // Unlike the bars, a list does not clamp: index 3 is still an item, but 4 is past the end and
    // clears the selection.
    this->C().SetPosition(list, 4);
    EXPECT_EQ(this->C().Position(list), -1);
    this->C().SetPosition(ConfigControl::GenCmbWait, 1);
    EXPECT_EQ(this->C().Position(ConfigControl::GenCmbWait), 1);
    EXPECT_TRUE(this->log.events.empty());
}

// An event belongs to a change of state, not to a call. Of the four calls, false on an unticked
// box and the second true change nothing, so two events remain. The first check also relies on
// BgFull starting unticked.
TYPED_TEST_P(ConfigControlsContract, CheckBoxesRaiseTheirClickWhenTheProgramChangesThem) {
    const ConfigControl box = ConfigControl::BgFull;
    this->C().SetChecked(box, false);
    EXPECT_TRUE(this->log.events.empty());
    this->C().SetChecked(box, true);
    this->C().SetChecked(box, true);
    EXPECT_TRUE(this->C().Checked(box));
    this->C().SetChecked(box, false);
    EXPECT_EQ(this->log.events, (std::vector<ConfigControl>{box, box}));
    EXPECT_FALSE(this->C().Checked(box));
}

TYPED_TEST_P(ConfigControlsContract, TextsVisibilityAndThePageFollowTheProgram) {
    const std::string text = "ScreenSaver Type: BackGround + Logos + Video";
    this->C().SetCaption(ConfigControl::ScrTypeLabel, text);
    EXPECT_EQ(this->C().Caption(ConfigControl::ScrTypeLabel), text);
    this->C().SetCaption(ConfigControl::ConfigForm, "Sea Life");
    EXPECT_EQ(this->C().Caption(ConfigControl::ConfigForm), "Sea Life");
    this->C().SetCaption(ConfigControl::Label1, "");
    EXPECT_EQ(this->C().Caption(ConfigControl::Label1), "");
    // For an edit box the caption is its text, and setting it from the program must stay silent.
    this->C().SetCaption(ConfigControl::GenEdtWait, "15");
    EXPECT_EQ(this->C().Caption(ConfigControl::GenEdtWait), "15");
    // Going through true, false and true tests both directions, whichever state the control starts
    // in.
    for (bool v : {true, false, true}) {
        this->C().SetVisible(ConfigControl::LogoPanel, v);
        EXPECT_EQ(this->C().Visible(ConfigControl::LogoPanel), v);
        this->C().SetEnabled(ConfigControl::GenCmbWait, v);
        EXPECT_EQ(this->C().Enabled(ConfigControl::GenCmbWait), v);
    }
    this->C().SetCurrentTab(ConfigControl::GeneralTab);
    EXPECT_EQ(this->C().CurrentTab(), ConfigControl::GeneralTab);
    this->C().SetCurrentTab(ConfigControl::OptionsTab);
    EXPECT_EQ(this->C().CurrentTab(), ConfigControl::OptionsTab);
    EXPECT_TRUE(this->log.events.empty());
}

// GoogleTest needs each TYPED_TEST_P of the suite named here; a new test has to be added to this
// list as well.
REGISTER_TYPED_TEST_SUITE_P(ConfigControlsContract, StartsFromTheLayout, PositionsStayInsideTheRangeAndRaiseNothing,
                            ListsSelectTheirItemsOrNone, CheckBoxesRaiseTheirClickWhenTheProgramChangesThem,
                            TextsVisibilityAndThePageFollowTheProgram);

}  // namespace saver::test
