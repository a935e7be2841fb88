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
    bool Visible(TConfigControl control) const override { return At(control).visible; }
    void SetVisible(TConfigControl control, bool visible) override { At(control).visible = visible; }
    bool Enabled(TConfigControl control) const override { return At(control).enabled; }
    void SetEnabled(TConfigControl control, bool enabled) override { At(control).enabled = enabled; }
    std::string Caption(TConfigControl control) const override { return At(control).caption; }
    void SetCaption(TConfigControl control, const std::string& text) override { At(control).caption = text; }
    bool Checked(TConfigControl control) const override { return At(control).checked; }
    void SetChecked(TConfigControl control, bool checked) override;
    int Position(TConfigControl control) const override { return At(control).position; }
    void SetPosition(TConfigControl control, int position) override;
    int Min(TConfigControl control) const override { return At(control).min; }
    int Max(TConfigControl control) const override { return At(control).max; }
    void SetRange(TConfigControl control, int min, int max) override;
    TConfigControl CurrentTab() const override { return tab_; }
    void SetCurrentTab(TConfigControl tab) override { tab_ = tab; }
    void Invalidate(TConfigControl control) override { ++At(control).invalidated; }

    // Visible together with every parent up to the page it is on (not whether that
    // page is the current one).
    bool Showing(TConfigControl control) const;
    // How often the control was asked to be drawn again.
    int Invalidated(TConfigControl control) const { return At(control).invalidated; }
    // The items of a drop-down list.
    const std::vector<std::string>& Items(TConfigControl control) const { return At(control).items; }

    // The user: moves a track bar or an up-down (clamped; an up-down writes its
    // number into its edit, which raises the edit's change), clicks a check box,
    // selects an item of a drop-down list or types the whole text of an edit. Each
    // raises the change when the value changed.
    void UserMove(TConfigControl control, int position);
    void UserClick(TConfigControl control);
    void UserSelect(TConfigControl control, int index);
    void UserType(TConfigControl control, const std::string& text);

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
    State& At(TConfigControl control) { return states_[static_cast<size_t>(control)]; }
    const State& At(TConfigControl control) const { return states_[static_cast<size_t>(control)]; }
    void Raise(TConfigControl control) {
        if (events_) events_->ControlChanged(control);
    }

    std::array<State, kConfigControlCount> states_;
    TConfigControl tab_ = TConfigControl::OptionsTab;
    ConfigEvents* events_ = nullptr;
};

}  // namespace saver
