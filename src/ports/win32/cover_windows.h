#pragma once
// Black, borderless, topmost windows over what the monitors show beside the saver
// form, the pointer hidden over them. Input over a cover goes to the saver form's
// window, whose rules end the run; a cover never takes the activation from it.
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "framework/monitor_cover.h"

namespace saver {

using MonitorSource = std::function<std::vector<MonitorArea>()>;

// What the form's window and the covers answer alike: no pointer over them, and
// the system's command to start a screen saver ignored. True when message is one
// of these, its answer in result.
bool AnswerAsSaverWindow(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The system's monitors in the calling thread's pixels; empty when it cannot say.
std::vector<MonitorArea> SystemMonitors();

class CoverWindows {
public:
    // saver: the form's window, which receives the input; form: its rectangle.
    CoverWindows(HWND saver, const TRect& form, MonitorSource monitors);
    ~CoverWindows();
    CoverWindows(const CoverWindows&) = delete;
    CoverWindows& operator=(const CoverWindows&) = delete;

    // Covers what the monitors now show beside the form, keeping the covers whose
    // rectangles stay. False, and nothing changed, when the primary monitor is no
    // longer the form's rectangle.
    bool Update();
    // Forgets the covers without destroying them: the process's end takes them.
    void LeaveToProcessEnd();

private:
    HWND saver_;
    TRect form_;
    MonitorSource monitors_;
    std::vector<std::pair<TRect, HWND>> covers_;
};

}  // namespace saver
