// Running a test thread's messages while a window under test does its part.
#pragma once

#include <windows.h>

#include <functional>

namespace e2e {

// Runs the thread's messages until done() holds, WM_QUIT arrives or bound ms pass;
// true when done() held. Whether WM_QUIT came is left in quit.
inline bool Pump(const std::function<bool()>& done, DWORD bound, bool* quit = nullptr) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                if (quit) *quit = true;
                return done();
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done()) return true;
        if (GetTickCount() - start > bound) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Runs messages for a while and says whether WM_QUIT came.
inline bool QuitWithin(DWORD bound) {
    bool quit = false;
    Pump([&] { return quit; }, bound, &quit);
    return quit;
}

}  // namespace e2e
