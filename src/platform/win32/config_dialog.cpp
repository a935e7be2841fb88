#include "platform/win32/config_dialog.h"

#include <exception>

#include "platform/win32/error_box.h"
#include "saver/package.h"

namespace saver {

ConfigDialog::ConfigDialog(std::string title, std::string executablePath)
    : title_(std::move(title)), services_{registry_, files_, system_, std::move(executablePath)} {}

ConfigDialog::~ConfigDialog() {
    if (form_) form_->FormDestroy();
    form_.reset();  // before the window it works on
}

HWND ConfigDialog::Create(HWND owner) {
    if (!window_.Create(owner)) return nullptr;
    try {
        form_ = std::make_unique<TConfigForm>(window_, services_);
    } catch (const std::exception& error) {
        ShowErrorBox(title_, error.what());
        window_.Destroy();
        return nullptr;
    }
    window_.SetPicture(&form_->ConfigImage.Picture.Bitmap);
    window_.SetMonitor(&form_->ScrGeneral.Monitor());
    window_.SetHandlers({[this] { Ok(); }, [this] { Cancel(); },
                         [this](int x, int y) { form_->CornersMonitorClick(x, y); }});
    try {
        form_->FormShow();
    } catch (const std::exception& error) {
        ShowErrorBox(title_, error.what());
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
        ShowErrorBox(title_, error.what());
    }
    window_.Destroy();
}

void ConfigDialog::Cancel() { window_.Destroy(); }

std::unique_ptr<ConfigFormWindow> CreateConfigFormWindow(const std::string& saverName) {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::make_unique<ConfigDialog>(saverName, path);
}

}  // namespace saver
