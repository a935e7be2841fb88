#pragma once
// A panel on a window: a black child window without a bevel, hidden until shown,
// in front of what the parent draws (the parent clips its children). The video's
// picture goes into it.
#include <windows.h>

#include "platform/panel.h"

namespace saver {

class Win32Panel : public TPanel {
public:
    explicit Win32Panel(HWND parent);
    ~Win32Panel() override;
    Win32Panel(const Win32Panel&) = delete;
    Win32Panel& operator=(const Win32Panel&) = delete;

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    MediaWindow Window() const override { return window_; }

private:
    HWND window_ = nullptr;
};

}  // namespace saver
