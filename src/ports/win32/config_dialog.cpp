#include "ports/win32/config_dialog.h"

#include <exception>

namespace saver {

ConfigDialog::ConfigDialog(std::string executablePath, ErrorReport report)
    : report_(std::move(report)), services_{registry_, files_, system_, std::move(executablePath)} {}

ConfigDialog::~ConfigDialog() {
    if (form_) form_->FormDestroy();
    form_.reset();  // before the window it works on
}

HWND ConfigDialog::Create(HWND owner) {
    if (!window_.Create(owner)) return nullptr;
    try {
        form_ = std::make_unique<TConfigForm>(window_, services_);
    } catch (const std::exception& error) {
        report_(error);
        window_.Destroy();
        return nullptr;
    }
    window_.SetPicture(&form_->ConfigImage.Picture.Bitmap);
    window_.SetMonitor(&form_->ScrGeneral.Monitor());
    window_.SetHandlers(
        {[this] { Ok(); }, [this] { Cancel(); }, [this](int x, int y) { form_->CornersMonitorClick(x, y); }});
    try {
        form_->FormShow();
    } catch (const std::exception& error) {
        report_(error);
    }
    return window_.Window();
}

void ConfigDialog::Ok() {
    // The result is OK before the values are stored: an error while storing is
    // reported and the dialog closes all the same.
    accepted_ = true;
    try {
        form_->BtnOkClick();
    } catch (const std::exception& error) {
        report_(error);
    }
    window_.Destroy();
}

void ConfigDialog::Cancel() { window_.Destroy(); }

std::unique_ptr<ConfigFormWindow> CreateConfigFormWindow(const std::string& executablePath,
                                                         std::function<void(const std::exception&)> report) {
    return std::make_unique<ConfigDialog>(executablePath, std::move(report));
}

}  // namespace saver
