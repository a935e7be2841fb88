#pragma once
// The saver form's window: borderless and topmost over the primary screen, black,
// the pointer hidden over it; every other monitor gets a black cover. Any key, any
// mouse button, a pointer movement beyond the system's mouse threshold, over the
// form or a cover, or the loss of activation to another program closes it, and the
// run ends. A change of the monitors covers them again; a change of the primary one
// ends the run, since the show was sized for it. While it is shown the system knows
// that a saver runs and its own command to start a screen saver is ignored.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/registry.h"
#include "ports/win32/cover_windows.h"
#include "ports/win32/win32_screen.h"
#include "platform/saver_form_host.h"
#include "framework/saver_input.h"

namespace saver {

class SaverWindow {
public:
    // mouseThreshold as ReadMouseThreshold gives it; monitors tells where to cover.
    // The form reports its own errors (host/saver_assembly.h): none reaches a window
    // procedure.
    SaverWindow(SaverFormHost& form, int mouseThreshold, MonitorSource monitors = &SystemMonitors);
    ~SaverWindow();
    SaverWindow(const SaverWindow&) = delete;
    SaverWindow& operator=(const SaverWindow&) = delete;

    // Makes and shows the window, then runs the form's FormShow. False when the
    // window cannot be made.
    bool Show(const std::string& title);
    // The form's FormDestroy unless the close ran it, then the window goes.
    void Destroy();
    // The same at the end of a run, but the windows are left to the process's end,
    // which takes them at once: destroying a full-screen window hides it first, and
    // under Wine without a window manager that waits 2 s.
    void LeaveToProcessEnd();

    HWND Handle() const { return window_; }

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Ends the run: the system told that no saver runs, the form's FormDestroy,
    // the message loop asked to end.
    void Close();
    void ReleaseForm();  // FormDestroy, once
    void Release();      // all but the windows

    SaverFormHost& form_;
    int threshold_;
    MonitorSource monitors_;
    HWND window_ = nullptr;
    std::unique_ptr<CoverWindows> covers_;
    std::unique_ptr<Win32Screen> screen_;
    std::unique_ptr<PointerWatch> pointer_;
    bool running_ = false;  // between the show and the close
    bool destroyed_ = false;
    bool formReleased_ = false;
};

}  // namespace saver
