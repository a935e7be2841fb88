#pragma once
// The configuration dialog's controls as its logic sees them. The Windows dialog
// implements this over its real windows and the headless one over plain state, so
// the same logic runs on both and tests can read and drive every control.
#include <string>

namespace saver {

// The dialog's components, listed in config/config_layout.h.
enum class ConfigControl : int;

// Told of every change the user makes to a control, and of a check box whose state
// the program changes (a check box raises its click either way; nothing else raises
// an event for a change made by the program).
class ConfigEvents {
public:
    virtual ~ConfigEvents() = default;
    virtual void ControlChanged(ConfigControl control) = 0;
};

class ConfigControls {
public:
    virtual ~ConfigControls() = default;

    virtual void SetEvents(ConfigEvents* events) = 0;

    // Whether the control itself is visible (its parents may still hide it).
    virtual bool Visible(ConfigControl control) const = 0;
    virtual void SetVisible(ConfigControl control, bool visible) = 0;
    virtual bool Enabled(ConfigControl control) const = 0;
    virtual void SetEnabled(ConfigControl control, bool enabled) = 0;

    // The text of a label, button, check box, group box or edit; of ConfigForm, the
    // title.
    virtual std::string Caption(ConfigControl control) const = 0;
    virtual void SetCaption(ConfigControl control, const std::string& text) = 0;

    // Check boxes. Changing the state raises the click.
    virtual bool Checked(ConfigControl control) const = 0;
    virtual void SetChecked(ConfigControl control, bool checked) = 0;

    // Track bars and up-downs: the position, always inside Min to Max; setting a value
    // outside puts it at the nearer end. Drop-down lists: the selected item's index,
    // -1 for none.
    virtual int Position(ConfigControl control) const = 0;
    virtual void SetPosition(ConfigControl control, int position) = 0;
    virtual int Min(ConfigControl control) const = 0;
    virtual int Max(ConfigControl control) const = 0;
    // A new range moves the position inside it.
    virtual void SetRange(ConfigControl control, int min, int max) = 0;

    // The page control's current page: GeneralTab or OptionsTab.
    virtual ConfigControl CurrentTab() const = 0;
    virtual void SetCurrentTab(ConfigControl tab) = 0;

    // ConfigImage's picture or GenCornersMonitor's corners have changed and are to be
    // drawn again.
    virtual void Invalidate(ConfigControl control) = 0;
};

}  // namespace saver
