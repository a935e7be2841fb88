/*
 * Runs a dialog as modal in a message loop of its own, its owner disabled meanwhile, until the
 * window is destroyed or the thread is told to quit.
 */
#include "ports/win32/config_form_window.h"

namespace saver {

void ShowModal(ConfigFormWindow& form, HWND owner) {
    if (owner && !IsWindow(owner)) owner = nullptr;
    const HWND dialog = form.Create(owner);
    if (!dialog) return;
    const bool wasEnabled = owner && IsWindowEnabled(owner);
    if (wasEnabled) EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    MSG msg;
    while (IsWindow(dialog)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The WM_QUIT taken here is posted again, so that the loop around this one ends too.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (wasEnabled) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
}

}  // namespace saver
