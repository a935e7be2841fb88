#include "ports/win32/win32_application.h"

#include <commctrl.h>

#include "base/unicode.h"
#include "config/f_preview.h"
#include "ports/win32/config_form_window.h"
#include "ports/win32/dpi_awareness.h"
#include "ports/win32/preview_window.h"
#include "ports/win32/saver_window.h"
#include "ports/win32/win32_text.h"
#include "package/package.h"
#include "platform/saver_form_host.h"
#include "framework/saver_input.h"
#include "host/saver_assembly.h"

namespace saver {

// A form as the framework shows it. Each Show returns true when the form is up and
// the message loop has to run until the form ends it; a form that cannot be shown
// in a mode's way ends the run.
class FormShell {
public:
    virtual ~FormShell() = default;
    virtual TScrMode Purpose() const = 0;
    virtual bool ShowFullScreen() { return false; }
    virtual bool ShowInWindow(HWND) { return false; }
    virtual bool ShowModal(HWND) { return false; }
    virtual void Destroy() {}
};

namespace {

class ConfigShell : public FormShell {
public:
    ConfigShell(const std::string& executablePath, EventLoop& loop)
        : window_(CreateConfigFormWindow(executablePath, loop)) {}
    TScrMode Purpose() const override { return smConfig; }
    bool ShowModal(HWND owner) override {
        saver::ShowModal(*window_, owner);
        return false;
    }

private:
    std::unique_ptr<ConfigFormWindow> window_;
};

class PreviewShell : public FormShell {
public:
    TScrMode Purpose() const override { return form_.Purpose; }
    bool ShowInWindow(HWND host) override { return window_.Show(host); }
    void Destroy() override { window_.Destroy(); }

private:
    TPreviewForm form_;
    PreviewWindow window_{form_};
};

class SaverShell : public FormShell {
public:
    SaverShell(const SaverServices& parts, std::string title) : form_(parts), title_(std::move(title)) {}
    TScrMode Purpose() const override { return smSaver; }
    bool ShowFullScreen() override {
        // Where the system cannot, the thread stays system aware, as the manifest's
        // fallback says.
        SetThreadDpiAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        Win32Registry system;
        window_ = std::make_unique<SaverWindow>(form_, ReadMouseThreshold(system));
        return window_->Show(title_);
    }
    // The run ends: the process ends next and takes the windows with it.
    void Destroy() override {
        if (window_) window_->LeaveToProcessEnd();
    }

private:
    SaverAssembly form_;
    std::string title_;
    std::unique_ptr<SaverWindow> window_;
};

// The system's dialog for the screen-saver password, where the system has one.
void ChangePassword(HWND parent) {
    char folder[MAX_PATH + 1] = {};
    if (!GetSystemDirectoryA(folder, sizeof folder)) return;
    const HMODULE library = LoadLibraryA((std::string(folder) + "\\mpr.dll").c_str());
    if (!library) return;
    using Change = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    const FARPROC entry = GetProcAddress(library, "PwdChangePasswordA");
    if (entry) reinterpret_cast<Change>(reinterpret_cast<void*>(entry))("SCRSAVE", parent, 0, nullptr);
    FreeLibrary(library);
}

bool IsExistingWindow(uint32_t handle) {
    return handle != 0 && IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)));
}

// Whether the process that made path still runs: a process of that id that started
// after the file was made is another one that got the id again.
bool MakerRuns(unsigned processId, const std::string& path) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // another user's
    DWORD code = 0;
    FILETIME created{}, exited{}, kernel{}, user{};
    bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    WIN32_FILE_ATTRIBUTE_DATA file{};
    if (runs && GetProcessTimes(process, &created, &exited, &kernel, &user) &&
        GetFileAttributesExW(WideOf(path).c_str(), GetFileExInfoStandard, &file))
        runs = CompareFileTime(&created, &file.ftCreationTime) <= 0;
    CloseHandle(process);
    return runs;
}

}  // namespace

Win32Application::Win32Application()
    : modulePath_(ModuleFileName()), title_(SaverNameOf(modulePath_)), loop_(title_), media_(loop_) {}

Win32Application::~Win32Application() { DestroyForms(); }

void Win32Application::Initialize() {
    // The forms are made system aware, the saver's window alone per monitor.
    SetThreadDpiAwareness(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // What a run that was killed or crashed left of ours in the temporary folder.
    StdFileSystem::RemoveStaleFiles(StdFileSystem::TempFolder(), &MakerRuns);
}

void Win32Application::CreateForm(FormClass form) {
    switch (form) {
    case FormClass::TConfigForm:
        forms_.push_back(std::make_unique<ConfigShell>(modulePath_, loop_));
        break;
    case FormClass::TPreviewForm:
        forms_.push_back(std::make_unique<PreviewShell>());
        break;
    case FormClass::TSaverForm: {
        forms_.push_back(
            std::make_unique<SaverShell>(SaverServices{registry_, files_, modulePath_, loop_, &media_}, title_));
        break;
    }
    }
}

void Win32Application::Run() {
    const RunRequest request = ParseRunMode(GetCommandLineA(), &IsExistingWindow);
    const HWND named = reinterpret_cast<HWND>(static_cast<uintptr_t>(request.Window));
    const HWND parent = request.ForegroundParent ? GetForegroundWindow() : named;
    bool loop = false;
    if (request.Mode == RunMode::PasswordChange) {
        ChangePassword(parent);
    } else {
        std::vector<TScrMode> purposes;
        for (const auto& form : forms_) purposes.push_back(form->Purpose());
        const int chosen = ChooseForm(request.Mode, purposes);
        if (chosen >= 0) {
            FormShell& form = *forms_[static_cast<size_t>(chosen)];
            switch (request.Mode) {
            case RunMode::Saver:
                loop = form.ShowFullScreen();
                break;
            case RunMode::Preview:
                loop = form.ShowInWindow(named);
                break;
            case RunMode::Config:
                loop = form.ShowModal(parent);
                break;
            default:
                break;
            }
        }
    }
    if (loop) loop_.Run();
    DestroyForms();
}

void Win32Application::ShowException(const std::exception& error) { loop_.ShowError(error.what()); }

void Win32Application::DestroyForms() {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->Destroy();
    forms_.clear();
}

}  // namespace saver
