/*
 * Keeps the dialog's controls as an array of states filled from the form layout. The setters
 * change a state directly, and the User* calls go through the same state and then raise the change
 * event. SetChecked raises it too, while SetPosition and SetRange stay silent, so UserMove and
 * UserSelect compare positions themselves.
 */
#include "ports/headless/memory_config_controls.h"

#include <algorithm>

namespace saver {

MemoryConfigControls::MemoryConfigControls() {
    for (int i = 0; i < kConfigControlCount; ++i) {
        const ControlLayout& layout = LayoutOf(static_cast<ConfigControl>(i));
        State& s = states_[static_cast<size_t>(i)];
        s.visible = !layout.Has(layout_flags::Hidden);
        s.enabled = !layout.Has(layout_flags::Disabled);
        s.checked = layout.Has(layout_flags::Checked);
        s.caption = layout.Caption;
        s.min = layout.Min;
        s.max = layout.Max;
        s.position = layout.Position;
        s.items = ItemsOf(layout);
        // A list starts with nothing selected, whatever position the layout gives.
        if (layout.Kind == ControlKind::DropDownList) s.position = -1;
    }
}

void MemoryConfigControls::SetChecked(ConfigControl control, bool checked) {
    State& s = At(control);
    if (s.checked == checked) return;
    s.checked = checked;
    Raise(control);
}

void MemoryConfigControls::SetPosition(ConfigControl control, int position) {
    State& s = At(control);
    if (LayoutOf(control).Kind == ControlKind::DropDownList) {
        // An index outside the items clears the selection: with three items, 3 becomes -1.
        s.position = position >= 0 && position < static_cast<int>(s.items.size()) ? position : -1;
    } else {
        s.position = std::clamp(position, s.min, s.max);
    }
}

void MemoryConfigControls::SetRange(ConfigControl control, int min, int max) {
    State& s = At(control);
    s.min = min;
    // A max below min is lifted to min, because std::clamp needs ordered bounds: SetRange(5, 3)
    // leaves 5 to 5 and the position at 5.
    s.max = std::max(min, max);
    s.position = std::clamp(s.position, s.min, s.max);
}

bool MemoryConfigControls::Showing(ConfigControl control) const {
    // The walk ends at a tab sheet or the form, so each control's parents must lead to one of
    // them.
    for (ConfigControl c = control;; c = LayoutOf(c).Parent) {
        if (!At(c).visible) return false;
        const ControlKind kind = LayoutOf(c).Kind;
        if (kind == ControlKind::TabSheet || kind == ControlKind::Form) return true;
    }
}

void MemoryConfigControls::UserMove(ConfigControl control, int position) {
    State& s = At(control);
    const int before = s.position;
    SetPosition(control, position);
    if (s.position == before) return;
    const ControlLayout& layout = LayoutOf(control);
    // ConfigForm as buddy means that there is no edit to update.
    if (layout.Kind == ControlKind::UpDown && layout.Buddy != ConfigControl::ConfigForm) {
        UserType(layout.Buddy, std::to_string(s.position));
    }
    // The edit's change has been raised before this one, so a handler here already finds the new
    // text.
    Raise(control);
}

void MemoryConfigControls::UserClick(ConfigControl control) {
    State& s = At(control);
    s.checked = !s.checked;
    Raise(control);
}

void MemoryConfigControls::UserSelect(ConfigControl control, int index) {
    State& s = At(control);
    const int before = s.position;
    SetPosition(control, index);
    if (s.position != before) Raise(control);
}

void MemoryConfigControls::UserType(ConfigControl control, const std::string& text) {
    State& s = At(control);
    if (s.caption == text) return;
    s.caption = text;
    Raise(control);
}

}  // namespace saver
