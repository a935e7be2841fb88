// Covers part of the screen with a white topmost window of another program that
// never takes the activation (a saver ends when it loses it), for a while, then
// goes: what was under it must be drawn again by its own window.
//   cover_window X Y WIDTH HEIGHT MS
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: cover_window X Y WIDTH HEIGHT MS\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const DWORD ms = static_cast<DWORD>(std::atoi(argv[5]));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "SaverTestCover";
    RegisterClassA(&wc);
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "SaverTestCover", "cover",
                                 WS_POPUP, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!cover) return 1;
    ShowWindow(cover, SW_SHOWNOACTIVATE);
    UpdateWindow(cover);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    DestroyWindow(cover);
    std::printf("covered %dx%d+%d+%d for %lu ms\n", w, h, x, y, static_cast<unsigned long>(ms));
    return 0;
}
