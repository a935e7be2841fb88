#pragma once
// The configuration form shown modally: its owner (the window the request came
// from, or none) is disabled while it is open, and the run ends when it closes.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/event_loop.h"

namespace saver {

// The configuration dialog's window, as the modal host shows it.
class ConfigFormWindow {
public:
    virtual ~ConfigFormWindow() = default;
    // Makes the dialog's window, owned by owner (which may be null), not yet shown;
    // null when it cannot. The dialog destroys its own window when it is done.
    virtual HWND Create(HWND owner) = 0;
};

// The engine's configuration form; made in every run, first. executablePath is the
// saver's file, from which the form takes its name; loop's error box shows an error
// of its event handlers.
std::unique_ptr<ConfigFormWindow> CreateConfigFormWindow(const std::string& executablePath, EventLoop& loop);

// Shows the form and runs its messages until its window is gone; the owner is
// enabled again and activated afterwards.
void ShowModal(ConfigFormWindow& form, HWND owner);

}  // namespace saver
