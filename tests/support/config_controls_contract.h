/*
 * Holds any ConfigControls implementation to the form layout it is built from and to fixed rules
 * for ranges, lists, check boxes, texts and pages. The fixture builds an Env for each test and
 * attaches an event log before the test body runs, so the log holds what the test's own calls
 * raise. Changes made by the program must raise nothing, except for a check box whose state really
 * changes. The tests are type-parameterised: they run once a test program instantiates the suite
 * with an Env type.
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
    // Keeps order and duplicates, so a test can compare the exact sequence of events.
    void ControlChanged(TConfigControl control) override { events.push_back(control); }
    std::vector<TConfigControl> events;
};

template <class Env>
class ConfigControlsContract : public ::testing::Test {
protected:
    // Attached after Env has built the controls, so events raised while they are being built are
    // not counted.
    void SetUp() override { C().SetEvents(&log); }
    // The log is destroyed before env, being declared after it, so the controls must let go of the
    // pointer here.
    void TearDown() override { C().SetEvents(nullptr); }
    ConfigControls& C() { return env.Controls(); }

    Env env;
    EventLog log;
};

TYPED_TEST_SUITE_P(ConfigControlsContract);

// Needs untouched controls: it compares their first state with the layout table, control by
// control.
TYPED_TEST_P(ConfigControlsContract, StartsFromTheLayout) {
    using namespace layout_flags;
    // Turns each index into a control id, which relies on the ids running from 0 without gaps.
    for (int i = 0; i < kConfigControlCount; ++i) {
        const auto id = static_cast<TConfigControl>(i);
        const TControlLayout& l = LayoutOf(id);
        if (l.Kind == TControlKind::Form || l.Kind == TControlKind::TabSheet) continue;
        EXPECT_EQ(this->C().Visible(id), !l.Has(Hidden)) << l.Name;
        EXPECT_EQ(this->C().Enabled(id), !l.Has(Disabled)) << l.Name;
        switch (l.Kind) {
        case TControlKind::Label:
        case TControlKind::Button:
        case TControlKind::GroupBox:
        case TControlKind::Edit:
            EXPECT_EQ(this->C().Caption(id), l.Caption) << l.Name;
            break;
        case TControlKind::CheckBox:
            EXPECT_EQ(this->C().Caption(id), l.Caption) << l.Name;
            EXPECT_EQ(this->C().Checked(id), l.Has(Checked)) << l.Name;
            break;
        case TControlKind::TrackBar:
        case TControlKind::UpDown:
            EXPECT_EQ(this->C().Min(id), l.Min) << l.Name;
            EXPECT_EQ(this->C().Max(id), l.Max) << l.Name;
            EXPECT_EQ(this->C().Position(id), l.Position) << l.Name;
            break;
        case TControlKind::DropDownList:
            // A list starts with nothing selected, whatever position the layout gives.
            EXPECT_EQ(this->C().Position(id), -1) << l.Name;
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(this->C().CurrentTab(), TConfigControl::OptionsTab);
    // The 19 trailing blanks must survive, so an implementation may not trim captions.
    EXPECT_EQ(this->C().Caption(TConfigControl::ScrTypeLabel), "ScreenSaver Type:" + std::string(19, ' '));
}

TYPED_TEST_P(ConfigControlsContract, PositionsStayInsideTheRangeAndRaiseNothing) {
    // Values outside a range go to its nearest end: Speed set to 10 gives 25, and set to 2000
    // gives 1000.
    const struct {
        TConfigControl bar;
        int set, expected;
    } cases[] = {
        {TConfigControl::Speed, 10, 25},      {TConfigControl::Speed, 1000, 1000}, {TConfigControl::Speed, 2000, 1000},
        {TConfigControl::Speed, 266, 266},    {TConfigControl::StepH, 0, 1},       {TConfigControl::StepH, -5, 1},
        {TConfigControl::StepV, 11, 10},      {TConfigControl::LogoNrBar, 4, 4},   {TConfigControl::LogoNrBar, 12, 9},
        {TConfigControl::GenUpdWait, -1, 0},  {TConfigControl::GenUpdWait, 42, 42},
    };
    for (const auto& c : cases) {
        this->C().SetPosition(c.bar, c.set);
        EXPECT_EQ(this->C().Position(c.bar), c.expected) << LayoutOf(c.bar).Name << " " << c.set;
    }
    this->C().SetPosition(TConfigControl::LogoNrBar, 7);
    // Narrowing the range must pull the position along: 7 becomes 2 at once, and a later 5 also
    // ends at 2.
    this->C().SetRange(TConfigControl::LogoNrBar, 0, 2);
    EXPECT_EQ(this->C().Min(TConfigControl::LogoNrBar), 0);
    EXPECT_EQ(this->C().Max(TConfigControl::LogoNrBar), 2);
    EXPECT_EQ(this->C().Position(TConfigControl::LogoNrBar), 2);
    this->C().SetPosition(TConfigControl::LogoNrBar, 5);
    EXPECT_EQ(this->C().Position(TConfigControl::LogoNrBar), 2);
    EXPECT_TRUE(this->log.events.empty());
}

TYPED_TEST_P(ConfigControlsContract, ListsSelectTheirItemsOrNone) {
    const TConfigControl list = TConfigControl::GenCmbSensitivity;
    for (int i : {0, 3, 1}) {
        this->C().SetPosition(list, i);
        EXPECT_EQ(this->C().Position(list), i);
    }
    // Unlike a bar, a list does not clamp: index 4 lies past its last item, 3, and clears the
    // selection.
    this->C().SetPosition(list, 4);
    EXPECT_EQ(this->C().Position(list), -1);
    this->C().SetPosition(TConfigControl::GenCmbWait, 1);
    EXPECT_EQ(this->C().Position(TConfigControl::GenCmbWait), 1);
    EXPECT_TRUE(this->log.events.empty());
}

// The box starts unticked, so the first call changes nothing. Of the next three calls only the
// first and the last change the state, which makes two events.
TYPED_TEST_P(ConfigControlsContract, CheckBoxesRaiseTheirClickWhenTheProgramChangesThem) {
    const TConfigControl box = TConfigControl::BgFull;
    this->C().SetChecked(box, false);
    EXPECT_TRUE(this->log.events.empty());
    this->C().SetChecked(box, true);
    this->C().SetChecked(box, true);
    EXPECT_TRUE(this->C().Checked(box));
    this->C().SetChecked(box, false);
    EXPECT_EQ(this->log.events, (std::vector<TConfigControl>{box, box}));
    EXPECT_FALSE(this->C().Checked(box));
}

TYPED_TEST_P(ConfigControlsContract, TextsVisibilityAndThePageFollowTheProgram) {
    const std::string text = "ScreenSaver Type: BackGround + Logos + Video";
    this->C().SetCaption(TConfigControl::ScrTypeLabel, text);
    EXPECT_EQ(this->C().Caption(TConfigControl::ScrTypeLabel), text);
    this->C().SetCaption(TConfigControl::ConfigForm, "Sea Life");
    EXPECT_EQ(this->C().Caption(TConfigControl::ConfigForm), "Sea Life");
    // An empty text is a real value and must replace the old caption.
    this->C().SetCaption(TConfigControl::Label1, "");
    EXPECT_EQ(this->C().Caption(TConfigControl::Label1), "");
    this->C().SetCaption(TConfigControl::GenEdtWait, "15");
    EXPECT_EQ(this->C().Caption(TConfigControl::GenEdtWait), "15");
    for (bool v : {true, false, true}) {
        this->C().SetVisible(TConfigControl::LogoPanel, v);
        EXPECT_EQ(this->C().Visible(TConfigControl::LogoPanel), v);
        this->C().SetEnabled(TConfigControl::GenCmbWait, v);
        EXPECT_EQ(this->C().Enabled(TConfigControl::GenCmbWait), v);
    }
    this->C().SetCurrentTab(TConfigControl::GeneralTab);
    EXPECT_EQ(this->C().CurrentTab(), TConfigControl::GeneralTab);
    this->C().SetCurrentTab(TConfigControl::OptionsTab);
    EXPECT_EQ(this->C().CurrentTab(), TConfigControl::OptionsTab);
    EXPECT_TRUE(this->log.events.empty());
}

// A test must be named here as well as defined above, or googletest reports it as missing from the
// suite.
REGISTER_TYPED_TEST_SUITE_P(ConfigControlsContract, StartsFromTheLayout, PositionsStayInsideTheRangeAndRaiseNothing,
                            ListsSelectTheirItemsOrNone, CheckBoxesRaiseTheirClickWhenTheProgramChangesThem,
                            TextsVisibilityAndThePageFollowTheProgram);

}  // namespace saver::test
