/*
 * Keeps black popup windows over the rectangles that CoverRects returns for the current monitors
 * and the form. Update asks the monitor source afresh, destroys covers whose rectangle is gone and
 * creates those still lacking a window; covers_ pairs each rectangle with its window between
 * calls. CoverProcedure passes input to the owner and lets AnswerAsSaverWindow settle the messages
 * that the form's window and the covers answer alike.
 */
#include "ports/win32/cover_windows.h"

#include <algorithm>

#include "ports/win32/window_class.h"

namespace saver {

namespace {

const char* const kClassName = "SaverCoverWindow";

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor that cannot be described is skipped, and the enumeration goes on.
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<MonitorArea>*>(data)->push_back(
            {Rect(r.left, r.top, r.right, r.bottom), (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

// The saver form's window is the cover's owner: every key, every mouse message and
// a request to close go there, and its rules tell what ends the run.
LRESULT CALLBACK CoverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                       (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_CLOSE;
    if (input) {
        // The send is synchronous, so the saver's rules have run before the cover returns.
        // WM_CLOSE must stop here too: DefWindowProcA would destroy the cover and leave a dead
        // handle in covers_.
        if (const HWND saver = GetWindow(window, GW_OWNER)) SendMessageA(saver, message, wParam, lParam);
        return 0;
    }
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    LRESULT answer = 0;
    if (AnswerAsSaverWindow(message, wParam, lParam, answer)) return answer;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool AnswerAsSaverWindow(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        SetCursor(nullptr);
        result = TRUE;
        return true;
    }
    // The system uses the low four bits of wParam itself, so they are masked off: 0xF142 still
    // compares equal to SC_SCREENSAVE, 0xF140.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_SCREENSAVE) {
        result = 0;
        return true;
    }
    return false;
}

std::vector<MonitorArea> SystemMonitors() {
    std::vector<MonitorArea> monitors;
    // A failed enumeration may have left some monitors in the list; they are dropped.
    if (!EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors))) monitors.clear();
    return monitors;
}

CoverWindows::CoverWindows(HWND saver, const TRect& form, MonitorSource monitors)
    : saver_(saver), form_(form), monitors_(std::move(monitors)) {}

CoverWindows::~CoverWindows() {
    for (const auto& cover : covers_) DestroyWindow(cover.second);
}

bool CoverWindows::Update() {
    const std::vector<MonitorArea> monitors = monitors_();
    if (PrimaryChanged(monitors, form_)) return false;
    const std::vector<TRect> rects = CoverRects(monitors, form_);
    auto wanted = [&](const TRect& r) { return std::find(rects.begin(), rects.end(), r) != rects.end(); };
    for (auto it = covers_.begin(); it != covers_.end();) {
        if (wanted(it->first)) {
            ++it;
        } else {
            DestroyWindow(it->second);
            it = covers_.erase(it);
        }
    }
    RegisterWindowClass({kClassName, &CoverProcedure, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))});
    char title[256] = {};
    GetWindowTextA(saver_, title, sizeof title);
    for (const TRect& r : rects) {
        // covers_ already holds the windows made earlier in this loop, so a rectangle listed twice
        // gets a single cover.
        const bool kept =
            std::any_of(covers_.begin(), covers_.end(), [&](const std::pair<TRect, HWND>& c) { return c.first == r; });
        if (kept) continue;
        // Owned by the form's window: out of the task bar, and above it in the
        // z order without ever overlapping it.
        const HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, title, WS_POPUP, r.Left, r.Top,
                                           r.Width(), r.Height(), saver_, nullptr, GetModuleHandleA(nullptr), nullptr);
        // A failed rectangle is not recorded, so the next Update tries it again, and this one
        // still returns true.
        if (!cover) continue;
        covers_.emplace_back(r, cover);
        ShowWindow(cover, SW_SHOWNOACTIVATE);
        UpdateWindow(cover);
    }
    return true;
}

void CoverWindows::LeaveToProcessEnd() { covers_.clear(); }

}  // namespace saver
