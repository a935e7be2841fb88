#include "ports/win32/config_dialog.h"

namespace saver {

ConfigDialog::ConfigDialog(std::string executablePath, EventLoop& loop)
    : loop_(loop), services_{registry_, files_, system_, std::move(executablePath)} {}

ConfigDialog::~ConfigDialog() {
    form_.reset();  // its destroy step, before the window it works on goes
}

HWND ConfigDialog::Create(HWND owner) {
    if (!window_.Create(owner)) return nullptr;
    form_ = std::make_unique<ConfigAssembly>(window_, services_, loop_);
    TConfigForm* const form = form_->Form();
    if (!form) {
        window_.Destroy();
        return nullptr;
    }
    window_.SetPicture(&form->ConfigImage.Picture.Bitmap);
    window_.SetMonitor(&form->ScrGeneral.Monitor());
    window_.SetHandlers(
        {[this] { Ok(); }, [this] { Cancel(); }, [this](int x, int y) { form_->CornersMonitorClick(x, y); }});
    form_->FormShow();
    return window_.Window();
}

void ConfigDialog::Ok() {
    // The result is OK before the values are stored: an error while storing is
    // reported and the dialog closes all the same.
    accepted_ = true;
    form_->BtnOkClick();
    window_.Destroy();
}

void ConfigDialog::Cancel() { window_.Destroy(); }

std::unique_ptr<ConfigFormWindow> CreateConfigFormWindow(const std::string& executablePath, EventLoop& loop) {
    return std::make_unique<ConfigDialog>(executablePath, loop);
}

}  // namespace saver
