#pragma once
// ConfigForm: the configuration dialog's logic (TConfigForm) on its window, with the
// registry, files and system services of Windows, put together by the host.
#include <memory>
#include <string>

#include "config/f_config.h"
#include "host/config_assembly.h"
#include "platform/event_loop.h"
#include "ports/win32/win32_files.h"
#include "ports/win32/config_form_window.h"
#include "ports/win32/config_window.h"
#include "ports/win32/win32_registry.h"
#include "ports/win32/win32_screen_saver_system.h"

namespace saver {

class ConfigDialog : public ConfigFormWindow {
public:
    // executablePath: the saver file whose package the dialog shows; loop: the
    // application's, whose error box shows what the form's handlers raise.
    ConfigDialog(std::string executablePath, EventLoop& loop);
    // The form's destroy step, at the end of the run.
    ~ConfigDialog() override;

    // Builds the window and the form, runs the show step (its error, if any, goes
    // to the error box) and returns the window, not yet shown.
    HWND Create(HWND owner) override;

    ConfigWindow& Window() { return window_; }
    TConfigForm* Form() { return form_ ? form_->Form() : nullptr; }
    // Whether OK ended the dialog.
    bool Accepted() const { return accepted_; }

private:
    void Ok();
    void Cancel();

    EventLoop& loop_;
    Win32Registry registry_;
    Win32FileSystem files_;
    Win32ScreenSaverSystem system_;
    ConfigServices services_;
    ConfigWindow window_;
    std::unique_ptr<ConfigAssembly> form_;
    bool accepted_ = false;
};

}  // namespace saver
