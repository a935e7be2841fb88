#include "ports/win32/saver_window.h"

#include "ports/win32/win32_text.h"
#include "ports/win32/window_class.h"
#include "ports/win32/window_procedure.h"

namespace saver {

namespace {

const char* const kClassName = "SaverFormWindow";

}  // namespace

SaverWindow::SaverWindow(SaverFormHost& form, int mouseThreshold, MonitorSource monitors)
    : form_(form), threshold_(mouseThreshold), monitors_(std::move(monitors)) {}

SaverWindow::~SaverWindow() { Destroy(); }

bool SaverWindow::Show(const std::string& title) {
    // No cursor: the pointer is hidden over the form.
    RegisterWindowClass({kClassName, &ObjectWindowProcedure<SaverWindow>,
                         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, CS_OWNDC});
    // Movement counts from where the pointer is now, whatever moves the system
    // reports while the window appears.
    POINT start{};
    GetCursorPos(&start);
    pointer_ = std::make_unique<PointerWatch>(threshold_, start.x, start.y);

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Frames are drawn around the video's panel, never over it.
    window_ = CreateWindowExA(WS_EX_TOPMOST, kClassName, title.c_str(), WS_POPUP | WS_CLIPCHILDREN, 0, 0, width, height,
                              nullptr, nullptr, GetModuleHandleA(nullptr), this);
    if (!window_) return false;
    SetWindowTextW(window_, WideText(title).c_str());
    screen_ = std::make_unique<Win32Screen>(window_);
    covers_ = std::make_unique<CoverWindows>(window_, Rect(0, 0, width, height), monitors_);
    covers_->Update();

    BOOL old = FALSE;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &old, 0);
    running_ = true;
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    UpdateWindow(window_);
    form_.FormShow(*screen_);
    return true;
}

void SaverWindow::Close() {
    if (!running_) return;
    running_ = false;
    BOOL old = FALSE;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, &old, 0);
    // Sound and video stop with the input. The windows stay until they are
    // destroyed or the process ends: hiding a full-screen window makes Wine wait for
    // a window manager to withdraw it, 2 s when there is none.
    ReleaseForm();
    PostQuitMessage(0);
}

void SaverWindow::ReleaseForm() {
    if (formReleased_) return;
    formReleased_ = true;
    form_.FormDestroy();
    // The frames went with the run.
    if (screen_) screen_->ForgetFrame();
}

void SaverWindow::Destroy() {
    if (destroyed_ || !window_) return;
    Release();
    covers_.reset();
    DestroyWindow(window_);
    window_ = nullptr;
}

void SaverWindow::LeaveToProcessEnd() {
    if (destroyed_ || !window_) return;
    Release();
    if (covers_) covers_->LeaveToProcessEnd();
    covers_.reset();
    // What still comes to the window goes to the default procedure, not to this.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    window_ = nullptr;
}

void SaverWindow::Release() {
    destroyed_ = true;
    Close();
    ReleaseForm();
    screen_.reset();
}

LRESULT SaverWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_CLOSE:
        Close();
        return 0;
    case WM_MOUSEMOVE: {
        // The pointer's real place: the system may send a move that did not happen.
        POINT p{};
        if (running_ && GetCursorPos(&p) && pointer_->MovedBeyond(p.x, p.y)) Close();
        return 0;
    }
    case WM_ACTIVATEAPP:
        // lParam: the thread that the activation goes to; a cover is ours.
        if (!wParam && static_cast<DWORD>(lParam) != GetCurrentThreadId()) Close();
        return 0;
    case WM_DISPLAYCHANGE:
        if (running_ && !covers_->Update()) Close();
        return 0;
    // Frames present only what changed: what the system asks to be drawn again (the
    // window shown, uncovered or its screen restored) comes from the last frame.
    case WM_ERASEBKGND:
        if (screen_ && screen_->HasFrame()) return 1;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        if (screen_) screen_->Repaint(dc, ps.rcPaint);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            Close();
            return 0;
        }
        break;
    default:
        break;
    }
    LRESULT answer = 0;
    if (AnswerAsSaverWindow(message, wParam, lParam, answer)) return answer;
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace saver
