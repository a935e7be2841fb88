#pragma once
// The configuration dialog's controls as plain state, starting from the form
// layout; tests act as the user through the User* calls, which raise the events a
// real control raises.
#include <array>
#include <string>
#include <vector>

#include "config/config_layout.h"
#include "platform/config_controls.h"

namespace saver {

class MemoryConfigControls : public ConfigControls {
public:
    MemoryConfigControls();

    void SetEvents(ConfigEvents* events) override { events_ = events; }
    bool Visible(ConfigControl control) const override { return At(control).visible; }
    void SetVisible(ConfigControl control, bool visible) override { At(control).visible = visible; }
    bool Enabled(ConfigControl control) const override { return At(control).enabled; }
    void SetEnabled(ConfigControl control, bool enabled) override { At(control).enabled = enabled; }
    std::string Caption(ConfigControl control) const override { return At(control).caption; }
    void SetCaption(ConfigControl control, const std::string& text) override { At(control).caption = text; }
    bool Checked(ConfigControl control) const override { return At(control).checked; }
    void SetChecked(ConfigControl control, bool checked) override;
    int Position(ConfigControl control) const override { return At(control).position; }
    void SetPosition(ConfigControl control, int position) override;
    int Min(ConfigControl control) const override { return At(control).min; }
    int Max(ConfigControl control) const override { return At(control).max; }
    void SetRange(ConfigControl control, int min, int max) override;
    ConfigControl CurrentTab() const override { return tab_; }
    void SetCurrentTab(ConfigControl tab) override { tab_ = tab; }
    void Invalidate(ConfigControl control) override { ++At(control).invalidated; }

    // Visible together with every parent up to the page it is on (not whether that
    // page is the current one).
    bool Showing(ConfigControl control) const;
    // How often the control was asked to be drawn again.
    int Invalidated(ConfigControl control) const { return At(control).invalidated; }
    // The items of a drop-down list.
    const std::vector<std::string>& Items(ConfigControl control) const { return At(control).items; }

    // The user: moves a track bar or an up-down (clamped; an up-down writes its
    // number into its edit, which raises the edit's change), clicks a check box,
    // selects an item of a drop-down list or types the whole text of an edit. Each
    // raises the change when the value changed.
    void UserMove(ConfigControl control, int position);
    void UserClick(ConfigControl control);
    void UserSelect(ConfigControl control, int index);
    void UserType(ConfigControl control, const std::string& text);

private:
    struct State {
        bool visible = true;
        bool enabled = true;
        bool checked = false;
        std::string caption;
        int min = 0;
        int max = 0;
        int position = 0;
        int invalidated = 0;
        std::vector<std::string> items;
    };
    State& At(ConfigControl control) { return states_[static_cast<size_t>(control)]; }
    const State& At(ConfigControl control) const { return states_[static_cast<size_t>(control)]; }
    void Raise(ConfigControl control) {
        if (events_) events_->ControlChanged(control);
    }

    std::array<State, kConfigControlCount> states_;
    ConfigControl tab_ = ConfigControl::OptionsTab;
    ConfigEvents* events_ = nullptr;
};

}  // namespace saver
