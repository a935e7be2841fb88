#include "platform/win32/preview_window.h"

#include "platform/win32/window_class.h"
#include "platform/win32/window_procedure.h"

namespace saver {

namespace {

const char* const kClassName = "SaverPreviewWindow";
const UINT_PTR kHostWatch = 1;
const UINT kHostWatchPeriod = 250;  // ms

}  // namespace

bool PreviewWindow::Show(HWND host) {
    RegisterWindowClass({kClassName, &ObjectWindowProcedure<PreviewWindow>, nullptr, LoadCursor(nullptr, IDC_ARROW),
                         CS_OWNDC});
    host_ = host;
    RECT r{};
    GetClientRect(host, &r);
    window_ = CreateWindowExA(0, kClassName, "Preview", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, r.right, r.bottom, host,
                              nullptr, GetModuleHandleA(nullptr), this);
    if (!window_) return false;
    screen_ = std::make_unique<Win32Screen>(window_);
    // A host in another program may go without its children hearing of it first.
    SetTimer(window_, kHostWatch, kHostWatchPeriod, nullptr);
    ShowWindow(window_, SW_SHOWNA);
    UpdateWindow(window_);
    return true;
}

void PreviewWindow::Destroy() {
    if (!window_) return;
    ending_ = true;
    screen_.reset();
    if (IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
}

void PreviewWindow::Paint() {
    const int w = screen_->Width();
    const int h = screen_->Height();
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    if (w != client_.Width() || h != client_.Height() || desktop != painted_) {
        client_.SetSize(w, h);
        form_.Paint(client_, desktop);
        painted_ = desktop;
    }
    screen_->Present(client_);
}

void PreviewWindow::FollowHost() {
    if (!IsWindow(host_)) {
        ending_ = true;
        PostQuitMessage(0);
        return;
    }
    RECT host{}, own{};
    GetClientRect(host_, &host);
    GetClientRect(window_, &own);
    if (host.right != own.right || host.bottom != own.bottom)
        MoveWindow(window_, 0, 0, host.right, host.bottom, TRUE);
}

LRESULT PreviewWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window_, &ps);
        if (screen_) Paint();
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kHostWatch) FollowHost();
        return 0;
    case WM_DESTROY:
        // Taken down with the host.
        if (!ending_) PostQuitMessage(0);
        ending_ = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace saver
