/*
 * Runs a child window that fills the host's client area and shows the form, drawn into client_ and
 * presented through screen_. Two watches notice the host's end and stop the message loop with
 * WM_QUIT: a timer on the window, which also follows the host's size, and a separate thread that
 * needs no message loop. Show has to run on the loop's thread, since StartHostWatch records the
 * calling thread as the one to stop.
 */
#include "ports/win32/preview_window.h"

#include "ports/win32/window_class.h"
#include "ports/win32/window_procedure.h"

namespace saver {

namespace {

const char* const kClassName = "SaverPreviewWindow";
const UINT_PTR kHostWatch = 1;
const UINT kHostWatchPeriod = 250;  // ms

}  // namespace

bool PreviewWindow::Show(HWND host) {
    RegisterWindowClass(
        {kClassName, &ObjectWindowProcedure<PreviewWindow>, nullptr, LoadCursor(nullptr, IDC_ARROW), CS_OWNDC});
    host_ = host;
    RECT r{};
    GetClientRect(host, &r);
    window_ = CreateWindowExA(0, kClassName, "Preview", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, r.right, r.bottom, host,
                              nullptr, GetModuleHandleA(nullptr), this);
    if (!window_) return false;
    StartHostWatch();
    screen_ = std::make_unique<Win32Screen>(window_);
    // A host in another program may go without its children hearing of it first.
    SetTimer(window_, kHostWatch, kHostWatchPeriod, nullptr);
    ShowWindow(window_, SW_SHOWNA);
    UpdateWindow(window_);
    return true;
}

void PreviewWindow::Destroy() {
    StopHostWatch();
    if (!window_) return;
    ending_ = true;
    // The screen goes while its window still exists, and ending_ is already set so that WM_DESTROY
    // posts no quit.
    screen_.reset();
    if (IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
}

void PreviewWindow::StartHostWatch() {
    loopThread_ = GetCurrentThreadId();
    DWORD process = 0;
    GetWindowThreadProcessId(host_, &process);
    if (process != 0 && process != GetCurrentProcessId())
        hostProcess_ = OpenProcess(SYNCHRONIZE, FALSE, process);  // null where it may not be opened
    stopWatch_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (stopWatch_) watch_ = CreateThread(nullptr, 0, &PreviewWindow::WatchHost, this, 0, nullptr);
}

void PreviewWindow::StopHostWatch() {
    if (watch_) {
        SetEvent(stopWatch_);
        // The thread reads this object and both handles, so it must have ended before they are
        // closed.
        WaitForSingleObject(watch_, INFINITE);
        CloseHandle(watch_);
        watch_ = nullptr;
    }
    for (HANDLE* h : {&stopWatch_, &hostProcess_}) {
        if (*h) CloseHandle(*h);
        *h = nullptr;
    }
}

DWORD WINAPI PreviewWindow::WatchHost(void* self) {
    auto& p = *static_cast<PreviewWindow*>(self);
    // The stop event comes first because the lowest signalled index is returned: when both are
    // signalled, the thread leaves without posting WM_QUIT.
    const HANDLE waits[] = {p.stopWatch_, p.hostProcess_};
    const DWORD count = p.hostProcess_ ? 2 : 1;
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(count, waits, FALSE, kHostWatchPeriod);
        if (woken == WAIT_OBJECT_0) return 0;
        // A timeout comes here too, so a host window that goes while its process lives on is
        // noticed at the next 250 ms check.
        if (woken == WAIT_OBJECT_0 + 1 || !IsWindow(p.host_)) break;
        // A failed wait returns at once; the sleep keeps the loop from spinning.
        if (woken == WAIT_FAILED) Sleep(kHostWatchPeriod);
    }
    PostThreadMessageA(p.loopThread_, WM_QUIT, 0, 0);
    return 0;
}

void PreviewWindow::Paint() {
    const int w = screen_->Width();
    const int h = screen_->Height();
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    // The form is drawn again only for a new size or desktop colour; other paints present client_
    // as it stands.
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
    if (host.right != own.right || host.bottom != own.bottom) MoveWindow(window_, 0, 0, host.right, host.bottom, TRUE);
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
