#pragma once
// The configuration dialog's window: every component of the form layout as a real
// control, at its bounds scaled for the display's pixels per inch, in the dialog's
// font, behind ConfigControls.
#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "config/config_layout.h"
#include "platform/config_controls.h"
#include "config/scr_monitor.h"
#include "graphics/bitmap.h"

namespace saver {

// The control identifier of a component's window (OK and Cancel have the system's).
int ConfigControlId(ConfigControl control);

class ConfigWindow : public ConfigControls {
public:
    struct Handlers {
        std::function<void()> Ok;      // OK or Enter
        std::function<void()> Cancel;  // Cancel, Esc or the close box
        // A click on GenCornersMonitor, in the picture's own (unscaled) pixels.
        std::function<void(int x, int y)> MonitorClick;
    };

    ConfigWindow();
    ~ConfigWindow() override;
    ConfigWindow(const ConfigWindow&) = delete;
    ConfigWindow& operator=(const ConfigWindow&) = delete;

    // Makes the window with all its controls, owned by owner (may be null), not yet
    // shown. Null when it cannot.
    HWND Create(HWND owner);
    HWND Window() const { return form_; }
    void Destroy();

    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // What ConfigImage and GenCornersMonitor show; they must outlive the window.
    void SetPicture(const TBitmap* picture) { picture_ = picture; }
    void SetMonitor(const TScrMonitor* monitor) { monitor_ = monitor; }

    int Dpi() const { return dpi_; }
    int Scale(int designPixels) const { return MulDiv(designPixels, dpi_, 96); }
    HWND ControlWindow(ConfigControl control) const { return At(control).window; }
    ConfigControl ControlOf(HWND window) const;

    void SetEvents(ConfigEvents* events) override { events_ = events; }
    bool Visible(ConfigControl control) const override;
    void SetVisible(ConfigControl control, bool visible) override;
    bool Enabled(ConfigControl control) const override;
    void SetEnabled(ConfigControl control, bool enabled) override;
    std::string Caption(ConfigControl control) const override;
    void SetCaption(ConfigControl control, const std::string& text) override;
    bool Checked(ConfigControl control) const override;
    void SetChecked(ConfigControl control, bool checked) override;
    int Position(ConfigControl control) const override;
    void SetPosition(ConfigControl control, int position) override;
    int Min(ConfigControl control) const override;
    int Max(ConfigControl control) const override;
    void SetRange(ConfigControl control, int min, int max) override;
    ConfigControl CurrentTab() const override { return tab_; }
    void SetCurrentTab(ConfigControl tab) override;
    void Invalidate(ConfigControl control) override;

private:
    struct Control {
        HWND window = nullptr;
        int position = 0;  // the last position the program or an event saw
    };
    Control& At(ConfigControl c) { return controls_[static_cast<size_t>(c)]; }
    const Control& At(ConfigControl c) const { return controls_[static_cast<size_t>(c)]; }

    bool MakeControl(ConfigControl id);
    HFONT FontFor(ConfigControl id) const;
    void FitToText(ConfigControl id);
    void Raise(ConfigControl control);
    // A scroll or selection notification: raises the change when the value moved.
    void PositionNotified(ConfigControl control);
    void Paint(ConfigControl control, HDC dc);

    // The form's messages come through ObjectWindowProcedure once Create has the form.
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    HWND Handle() const { return form_; }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleForm(UINT message, WPARAM wParam, LPARAM lParam);

    std::array<Control, kConfigControlCount> controls_{};
    HWND form_ = nullptr;
    int dpi_ = 96;
    HFONT normal_ = nullptr;
    HFONT bold_ = nullptr;
    HFONT boldUnderlined_ = nullptr;
    ConfigEvents* events_ = nullptr;
    Handlers handlers_;
    bool writing_ = false;  // the program sets a text: no change event
    ConfigControl tab_ = ConfigControl::OptionsTab;
    const TBitmap* picture_ = nullptr;
    const TScrMonitor* monitor_ = nullptr;
    TBitmap canvas_;  // the monitor at its own size
    TBitmap scaled_;  // what goes to the screen
};

}  // namespace saver
