#pragma once
// The saver form as a port drives it in the run mode smSaver. The port makes the
// form's window borderless and full screen, black, tells the system that a saver
// runs, hides the pointer and closes it on input; the form only draws.
#include "platform/screen.h"

namespace saver {

class SaverFormHost {
public:
    virtual ~SaverFormHost() = default;
    // The window is visible; screen is its client area. An error raised here goes to
    // the standard error box and the window stays as far as it got.
    virtual void FormShow(Screen& screen) = 0;
    // At the end of the run, after the window has been hidden; screen is still valid.
    virtual void FormDestroy() = 0;
};

}  // namespace saver
