// The least a program can do to show a full-screen window and end on a key: a black
// topmost popup over the primary screen, and the process's end at the first key,
// which takes the window with it. script/exit-latency measures saver.scr against it.
// It leaves the window to the process's end as the saver does: a program that hid or
// destroyed it first would wait, under Wine without a window manager, 2 s for one.
#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "MinimalFullScreen";
    if (!RegisterClassA(&wc)) return 1;
    const HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "minimal_fullscreen", WS_POPUP, 0, 0,
                                        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                        instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
